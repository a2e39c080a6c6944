// PANELD, through its messages and a library that records its callbacks.
#include "platform/clock.h"
#include "platform/ini.h"
#include "popups/paneld/paneld.h"
#include "services/devdb/agntbook.h"
#include "services/devdb/unitrecs.h"
#include "services/reqpack/reqpack.h"
#include "shared/popup_server.h"
#include "simnet/agents.h"
#include "simnet/traffic.h"
#include "support/fixture.h"
#include "translator/translator.h"

#include <random>

namespace norvessa::test {
namespace {

using testing::ElementsAre;

struct Callback {
    char service; ///< Get, Range, Set, Poll status or Description.
    uint16_t key;
    int value; ///< The result or the status.
    // Stands for the moment of the call unless given; hearReply() has to name it because rows
    // comes after it.
    Millis time = now();
    size_t rows = 0;
};

// The library's functions are plain function pointers without a context, so they reach the record
// through the state of the current desktop.
std::vector<Callback>& heard() {
    return desktopState<std::vector<Callback>>();
}

// The letter is a template argument so that every export becomes a function of its own that knows
// its service. The reply is read but not freed here.
template <char service>
int16_t hearReply(uint16_t key, HGLOBAL reply) {
    heard().push_back(
        {service, key, int(readBlock<tagHPD>(reply)->result), now(), decodeRows(reply).value().size()});
    return 0;
}

// Takes and ignores further arguments, because iXDBChange is called with one more than
// iXPollStatusChange.
template <char service, class... Rest>
int16_t hear(uint16_t key, uint16_t value, Rest...) {
    heard().push_back({service, key, value});
    return 0;
}

// Plays the part of a PANELD client: a library whose exports note their calls, and helpers that
// send the server's messages. The library is loaded first, since its handle goes into every poll.
class Paneld : public DesktopTest {
protected:
    Paneld() {
        registerTranslatorModules();
        registerProgram(paneld::paneldProgram());
        registerModule({"listener",
                        {{"iXGetService", &hearReply<'G'>},
                         {"iXRangeService", &hearReply<'R'>},
                         {"iXSetService", &hearReply<'S'>},
                         {"iXPollStatusChange", &hear<'P'>},
                         {"iXDBChange", &hear<'D', uint32_t>}}});
        library = loadLibrary("listener");
        startServer();
    }

    void startServer() {
        winExec("paneld");
        server = findWindowByTitle(popupServerTitle);
    }
    // Releases the block to the caller, who passes it on to the server. A set carries a different
    // community from the reading requests.
    HGLOBAL request(RequestKind kind = RequestGet, const std::string& name = "sysName",
                    uint16_t timeout = 5) {
        return buildRequest({name}, kind,
                            {device.address, kind == RequestSet ? "selvane" : "tarmok", timeout})
            .release();
    }
    // Gives the slot number, counted from 1, or 0 when refused. The structure may live on the
    // stack because sendMessage() returns after the server has handled it.
    LRESULT add(uint16_t key, int16_t interval, HGLOBAL block = 0) {
        const tagADDPOPUP poll{{library, block != 0 ? block : request()}, interval};
        return sendMessage(server, WM_ADD_POPUP, key, toLParam(&poll));
    }
    LRESULT tell(MessageId message, uint16_t key, LPARAM parameter = 0) {
        return sendMessage(server, message, key, parameter);
    }
    static std::string services() {
        std::string letters;
        for (const Callback& callback : heard())
            letters += callback.service;
        return letters;
    }

    simnet::Agents agents;
    simnet::Device& device = agents.add(address("10.0.1.1"), "sysName=hub");
    HINSTANCE library;
    HWND server;
};

TEST_F(Paneld, SendsTenSlotsATickAndEachAgainAfterItsInterval) {
    // Interval -1 asks once, so key 1 alone comes round again. The ticks are 200 ms apart: ten
    // requests go out on the first, the other two on the second.
    for (uint16_t key = 1; key <= 12; ++key)
        ASSERT_EQ(add(key, key == 1 ? 30 : -1), key);
    runFor(300ms);
    EXPECT_EQ(heard().size(), 10u);
    runFor(200ms);
    EXPECT_EQ(heard().size(), 12u);
    runFor(40s);
    ASSERT_EQ(heard().size(), 13u);
    EXPECT_GT(heard().back().time - heard().front().time, 30s);
    EXPECT_LT(heard().back().time - heard().front().time, 30500ms);
    // A slot that has had its single poll can be made due again. Submitting it twice before the
    // next tick is refused.
    EXPECT_EQ(tell(WM_SUBMIT, 12), 12);
    EXPECT_EQ(tell(WM_SUBMIT, 12), 0) << "it is due already";
    runFor(1s);
    EXPECT_EQ(heard().back().key, 12);
}

TEST_F(Paneld, RepliesAreDeliveredBeyond255Sends) {
    // Interval 0 makes the slot due at every tick, about 350 times in 70 seconds, which is past
    // what a byte can count.
    add(1, 0);
    runFor(70s);
    EXPECT_GT(heard().size(), 300u);
    EXPECT_NEAR(heard().size(), device.requestsSeen, 1);
}

TEST_F(Paneld, ADeletedSlotIsKeptOnlyWhileItsReplyIsOut) {
    add(1, 10);
    EXPECT_EQ(tell(WM_DELETE_POPUP, 1), 1);
    device.delay = 1s;
    // The first slot had not been sent yet, so nothing was out and its number is free for the new
    // poll.
    EXPECT_EQ(add(2, 10), 1) << "the due slot was freed at once";
    runFor(300ms);
    EXPECT_EQ(tell(WM_DELETE_POPUP, 2), 1);
    // Slot 1 is deleted but its reply is still on the way, so the new poll gets slot 2. Once the
    // late reply has come and been dropped, slot 1 can be used again.
    EXPECT_EQ(add(3, -1), 2);
    runFor(3s);
    EXPECT_EQ(add(4, 10), 1);
    ASSERT_EQ(services(), "G");
    EXPECT_EQ(heard()[0].key, 3);
}

TEST_F(Paneld, AChangedRequestWaitsForTheReplyInFlightWhichIsDropped) {
    device.delay = 1s;
    add(1, 60);
    runFor(300ms);
    // The low word says what changes, the high word holds the new value. The request already out
    // is not recalled; its reply is thrown away and the new request follows.
    EXPECT_EQ(tell(WM_CHANGE_POPUP, 1, makeLParam(ChangeRequest, request(RequestGet, "sysDescr"))), 1);
    EXPECT_EQ(tell(WM_CHANGE_POPUP, 1, makeLParam(ChangeKey, 9)), 1);
    // 5 is no known kind of change, so it is refused even though the key exists.
    EXPECT_EQ(tell(WM_CHANGE_POPUP, 9, makeLParam(5, 0)), 0);
    runFor(5s);
    ASSERT_EQ(services(), "G");
    EXPECT_EQ(heard()[0].key, 9);
    EXPECT_EQ(heard()[0].value, 52) << "the device has no sysDescr";
}

TEST_F(Paneld, ASetGoesOutOnceAndLeavesThePollOfItsKeyAlone) {
    add(1, 60);
    tagSETMIB set{library, request(RequestSet)};
    ASSERT_TRUE(setHpdValue(set.request, 0, SnmpValue::text("new")));
    // The set gets a slot of its own under the same key. A block that holds a get is refused by
    // the next call.
    EXPECT_EQ(tell(WM_SET_MIB, 1, toLParam(&set)), 2);
    set.request = request();
    EXPECT_EQ(tell(WM_SET_MIB, 1, toLParam(&set)), 0);
    runFor(70s);
    EXPECT_EQ(services(), "SGG");
    EXPECT_EQ(device.objects[simnet::oidOf("sysName.0")], SnmpValue::text("new"));
    // The slot of the set became free once it had been answered.
    EXPECT_EQ(add(2, 10), 2);
}

TEST_F(Paneld, ALongRangeArrivesInPartsEvenWhenAskedOnce) {
    for (int i = 1; i <= 300; ++i)
        device.set("ifDescr." + std::to_string(i) + "=port");
    // Interval -1 covers the whole range: the second part is still fetched. It starts with the
    // last row of the first, hence 301 rows for 300 objects.
    add(1, -1, request(RequestRange, "ifDescr"));
    runFor(30s);
    ASSERT_EQ(services(), "RR");
    EXPECT_EQ(heard()[0].value, ':');
    EXPECT_EQ(heard()[0].rows + heard()[1].rows, 301u) << "the parts share one row";
}

TEST_F(Paneld, TheWatchdogReportsAReplyThatIsOverdue) {
    for (int i = 1; i <= 30; ++i)
        device.set("ifType." + std::to_string(i) + "=6");
    // Every single answer comes well within the 5 seconds, but 30 rows at half a second each take
    // about 15, so the reply as a whole is overdue.
    device.delay = 500ms;
    add(1, 60, request(RequestTable, "ifType"));
    runFor(30s);
    ASSERT_EQ(services(), "P") << "and the late reply gives no callback";
    EXPECT_EQ(heard()[0].value, 2);
}

TEST_F(Paneld, AFailedSendIsReportedAndASingleRequestThenWaitsToBeSubmitted) {
    const HGLOBAL unready = request();
    // A block that is not ready cannot be sent. A single request is not tried again by itself, so
    // one status callback comes in a whole minute.
    Locked(unready).as<tagHPD>()->ready = 0;
    add(1, -1, unready);
    runFor(1min);
    ASSERT_EQ(services(), "P");
    EXPECT_EQ(heard()[0].value, 8);
    Locked(unready).as<tagHPD>()->ready = 1;
    EXPECT_EQ(tell(WM_SUBMIT, 1), 1);
    runFor(1s);
    EXPECT_EQ(services(), "PG");
}

TEST_F(Paneld, SynchronisedSlotsFallDueTogether) {
    for (const uint16_t key : {0x1005, 0x2005, 0x0006}) {
        add(key, 20);
        runFor(3s);
    }
    // Slots are matched by the low part of the key, so 0x1005 and 0x2005 both belong to 5, and
    // 0x0006 does not.
    EXPECT_EQ(tell(WM_SYNCPOLL, 5), 2);
    EXPECT_EQ(tell(WM_SYNCPOLL, 0), 0);
    // The slots were added 3 seconds apart with an interval of 20. Left alone, the second would
    // fall due at 23 seconds, after this run ends at 21; synchronised, it goes with the first.
    runFor(12s);
    ASSERT_EQ(heard().size(), 5u);
    EXPECT_LT(heard()[4].time - heard()[3].time, 100ms);
}

TEST_F(Paneld, FollowsANewCommunityAndCapsTheTimeOut) {
    add(1, 10);
    runFor(1s);
    device.readCommunity = "changed";
    // The next poll goes out after about 10 seconds and is answered at about 60. It succeeds only
    // if the server took over both the new community and a time-out far above the original 5
    // seconds.
    device.delay = 50s;
    DESCRECID record = 0;
    {
        const DevDb db;
        const DEVRECID stored = findOrAddDevice(db, device.address);
        ASSERT_TRUE(vSetDevAttr(db, stored, DA_RDCOMMUNITY, "changed"));
        ASSERT_TRUE(vSetDevAttr(db, stored, DA_TIMEOUT, uint16_t{66}));
        record = lFindDescRec(db, device.address);
    }
    EXPECT_EQ(tell(WM_QNDX_DB_CHANGE, KindBox, record), 1);
    runFor(65s);
    ASSERT_EQ(services(), "GDG");
    EXPECT_EQ(heard()[2].value, 0);
}

TEST_F(Paneld, NeverCallsAnUnloadedLibrary) {
    add(1, 0);
    freeLibrary(library);
    // Loading a library of the same name again must not bring the old slot back to life.
    loadLibrary("listener");
    runFor(5s);
    EXPECT_EQ(services(), "");
}

TEST_F(Paneld, ClosesAfterWaitTickWithoutSending) {
    add(1, 0);
    tell(WM_QNDX_SYSTEM_SHUTDOWN, 0);
    // 48 ticks and a half: the server still stands, and the next tick closes it. The slot was due
    // all along, but nothing is sent after the shutdown message.
    runFor(48 * 200ms + 100ms);
    EXPECT_TRUE(isWindow(server));
    runFor(200ms);
    EXPECT_FALSE(isWindow(server));
    EXPECT_EQ(device.requestsSeen, 0u);

    // The setting has to be there before the new server starts; one tick is then enough to close
    // it.
    setSetting(coreIni, "Popup Server", "WaitTick", "1");
    startServer();
    EXPECT_FALSE(isTask(winExec("paneld"))) << "a second instance ends at once";
    tell(WM_QNDX_SYSTEM_SHUTDOWN, 0);
    runFor(300ms);
    EXPECT_FALSE(isWindow(server));
}

TEST_F(Paneld, AFullTableSurvivesAnHourOfLossesChangesAndDeletions) {
    net->conditions = {.loss = 0.1, .duplication = 0.05, .jitter = 300ms};
    simnet::addInterface(device, {});
    // Taken before any request exists, so that the last check finds every block that was not given
    // back.
    const size_t blocksAtStart = liveBlocks().size();
    // A fixed seed makes a failure repeatable.
    std::mt19937 random(8);
    const auto anyRequest = [&] {
        return random() % 8 == 0 ? request(RequestRange, "ifInOctets") : request();
    };
    for (uint16_t key = 1; key <= 256; ++key)
        ASSERT_EQ(add(key, 10, anyRequest()), key);
    // The table holds 256 slots. The refused request must be freed as well, or the count of blocks
    // at the end would not fit.
    EXPECT_EQ(add(999, 10), 0);

    std::vector<uint16_t> keys(256);
    std::iota(keys.begin(), keys.end(), 1);
    uint16_t nextKey = 1000;
    for (const Millis end = now() + 1h; now() < end; runFor(700ms)) {
        uint16_t& key = keys[random() % keys.size()];
        const auto action = random() % 3;
        // 0 marks a deleted poll whose place is to be filled again. The add may be refused while
        // the old slot still waits for its reply, and then the place stays empty for a later
        // round.
        if (key == 0)
            key = add(++nextKey, 10, anyRequest()) != 0 ? nextKey : 0;
        else if (action == 0)
            ASSERT_NE(tell(WM_DELETE_POPUP, std::exchange(key, 0)), 0);
        else
            ASSERT_NE(tell(WM_CHANGE_POPUP, key,
                           action == 1 ? makeLParam(ChangeRequest, anyRequest())
                                       : makeLParam(ChangeInterval, random() % 20)),
                      0);
    }
    heard().clear();
    // Intervals go up to 19 seconds here, so every surviving poll gets several chances in two
    // minutes despite the losses.
    runFor(2min);
    for (const uint16_t key : keys)
        if (key != 0) {
            EXPECT_GT(std::ranges::count(heard(), key, &Callback::key), 0) << "key " << key << " is stuck";
            tell(WM_DELETE_POPUP, key);
        }
    // Leaves time for replies still out, since their slots keep their blocks until then.
    runFor(1min);
    EXPECT_EQ(liveBlocks().size(), blocksAtStart);
}

}
}
