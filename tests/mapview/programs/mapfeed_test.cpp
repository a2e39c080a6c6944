// MAPFEED between the request queue and the servers.
#include "map_test.h"
#include "services/launch/server_launch.h"
#include "services/layoutq/reply_block.h"

namespace norvessa::test {
namespace {

// Submits topology requests to a queue, lets simulated time run and compares what comes back with
// the simulated network. A submission packs the device's address and the view into a global block
// and gives a request number; waiting runs the clock for one minute and then polls that number
// once, so a request has to be finished by then. The agents, the flat network and the record of
// message boxes come from the base fixture, and a test prepares them before it submits.
struct Mapfeed : MapTest {
    static uint16_t submit(std::string_view nmm, ViewType view = ViewSegments) {
        const tagDEVACCESS access{address(nmm), 2, FixedText<52>() = "tarmok"};
        return submitViewRequest(view, GlobalBlock::copyOf(bytesOf(access)).handle());
    }
    /// Empty for a request that failed.
    static Bytes await(uint16_t request) {
        runFor(1min);
        RequestState state{};
        const GlobalBlock reply(hPollTopoRequest(request, state));
        // A reply must come with RequestDone and a missing one with RequestFailed, so a request
        // that is still pending after the minute fails here as well.
        EXPECT_EQ(state, reply ? RequestDone : RequestFailed);
        return toBytes(reply.lock().bytes());
    }
};

TEST_F(Mapfeed, TheServerFollowsFromTheViewAndTheMedium) {
    for (const std::string_view name : {"cordmap", "ringmap", "loopseg", "loopwide", "nodetap"})
        registerProgram({name, [](const Launch& launch) {
                             // The program answers with the name of its own task, so the text of
                             // the reply tells which server was started.
                             return runServer(launch, [](auto&) {
                                 return GlobalBlock::copyOf(asBytes(currentTaskName()));
                             });
                         }});
    simnet::FlatNetwork("segment 127.0.3.1 type=loop\nhub 127.0.3.1 model=M5L").publish(agents);
    const std::tuple<const char*, ViewType, const char*> cases[] = {{"127.0.1.1", ViewSegments, "cordmap"},
                                                                    {"127.0.1.5", ViewWide, "ringmap"},
                                                                    {"127.0.3.1", ViewSegments, "loopseg"},
                                                                    {"127.0.3.1", ViewWide, "loopwide"},
                                                                    {"127.0.1.5", ViewNodes, "nodetap"}};
    for (const auto& [nmm, view, server] : cases) {
        EXPECT_EQ(asText(await(submit(nmm, view))), server);
        // Once its reply has been fetched, the server must have ended.
        EXPECT_EQ(findTask(server), 0);
    }
}

TEST_F(Mapfeed, EveryHubReportsTheSameNetwork) {
    for (const char* nmm : {"127.0.1.11", "127.0.1.6"}) {
        const tagTOPOREPLY reply = parseTopologyReply(await(submit(nmm))).value();
        const TopoBridge& toRing = reply.bridges.at(3);
        EXPECT_EQ(toRing.mac, flat.bridges[3].mac());
        EXPECT_EQ(std::tuple(toRing.ports.at(0).attached, toRing.ports[0].slot, toRing.ports[0].number),
                  std::tuple(address("127.0.1.2"), 2, 3));
        EXPECT_EQ(std::tuple(toRing.ports.at(1).type, +toRing.ports[1].ring), std::tuple(SegmentRing16, 16));
        EXPECT_THAT(reply.segments.at(1).members, ElementsAre(address("127.0.1.1"), address("127.0.1.11")));
    }
}

TEST_F(Mapfeed, EachFailureEndsItsRequestWithItsOwnBox) {
    simnet::Device& mute = agents[address("127.0.1.2")];
    // Returning false leaves the request without an answer, which gives the "No response" case
    // below.
    mute.intercept = [](auto&, auto&) { return false; };
    agents[address("127.0.1.3")].errorStatus = ErrorGeneral;
    agents[address("127.0.1.4")].set("sysObjectID=1.3.6.1.4.1.8072");
    const std::tuple<const char*, int, const char*> cases[] = {
        {"127.0.1.1", 3, "Bad parms, byViewType=0x03"},
        {"127.0.1.2", 0, "No response from Rep NMM"},
        {"127.0.1.3", 0, "Failed to communicate with Rep NMM"},
        {"127.0.1.4", 0, "Can't determine rep NMM media type based on sysObjectId"}};
    for (const auto& [nmm, view, text] : cases) {
        EXPECT_THAT(await(submit(nmm, static_cast<ViewType>(view))), IsEmpty());
        EXPECT_THAT(takeBoxes(), ElementsAre(text));
    }
    // The silent device must have been asked five times in all before its request was given up.
    EXPECT_EQ(mute.requestsSeen, 5u);
}

TEST_F(Mapfeed, TheSeventeenthRequestIsRefusedAndTheRestFailWhenItCloses) {
    // This server returns at once without a reply, so the first sixteen requests stay open and
    // leave no room for another.
    registerProgram({"cordmap", [](const Launch&) { return 0; }});
    std::vector<uint16_t> requests;
    while (requests.size() < 17)
        requests.push_back(submit("127.0.1.1"));
    EXPECT_THAT(await(requests.back()), IsEmpty());
    EXPECT_THAT(takeBoxes(), ElementsAre("Exceeding maximum topology requests allowed"));
    postMessage(findWindowByTitle("Topology Agent"), WM_CLOSE);
    // The refused request has already been polled; the sixteen that were open at the close remain.
    requests.pop_back();
    for (const uint16_t request : requests)
        EXPECT_THAT(await(request), IsEmpty());
}

}
}
