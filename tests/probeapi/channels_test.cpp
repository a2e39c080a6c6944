// Capture channels against the simulated probe.
#include "platform/files.h"
#include "platform/text.h"
#include "probeapi/probe_fixture.h"

#include <fmt/format.h>

namespace norvessa::test {
namespace {

std::vector<std::string> heard;
std::function<void(uint16_t code)> duringCall;

std::string describe(uint16_t code, const void* result) {
    if (code == CHANNEL_OPENED) {
        const auto opened = *static_cast<const tagCHANNELOPENED*>(result);
        return opened.bufferPresent ? fmt::format("{} of {}", +opened.octetsGranted, +opened.octetsRequested)
                                    : "no buffer";
    }
    if (code != CHANNEL_STATUS)
        return std::to_string(*static_cast<const int16_t*>(result));
    const auto* const list = static_cast<const tagCHANNELSTATUSLIST*>(result);
    std::set<std::string> lines;
    for (const tagCHANNELSTATUS& one : std::span(list->channels, list->count))
        lines.insert(fmt::format("{}:{},{},{}", one.name, +one.status, +one.matches, +one.captureState));
    return fmt::format("{}", fmt::join(lines, " "));
}

void listen(uint16_t code, const char* name, intptr_t, uint16_t done, uint32_t, const void* result) {
    constexpr const char* codes[] = {"",     "open",     "status", "matches", "packets",
                                     "full", "download", "closed", "off",     "on"};
    if (duringCall)
        duringCall(code);
    heard.push_back(fmt::format("{} {} {}", name, codes[code],
                                !done    ? "failed"
                                : result ? describe(code, result)
                                         : "done"));
}

const Bytes outward = hex("020000000002 020000000001 0800 45000014 00000000 40010000 0A000005 0A000006");
const Bytes back = hex("020000000001 020000000002 0800 45000014 00000000 40010000 0A000006 0A000005");
const Bytes stranger = hex("020000000001 020000000002 0800 45000014 00000000 40010000 0A000007 0A000005");

class ProbeChannels : public ProbeTest {
protected:
    void SetUp() override {
        heard.clear();
        duringCall = nullptr;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
        _SNMP_INITILIZE();
    }

    /// What the callbacks hear after a call that must be accepted.
    static std::string after(int accepted) {
        EXPECT_EQ(accepted, 1);
        pump();
        return fmt::format("{}", fmt::join(std::exchange(heard, {}), "; "));
    }
    int open() { return _OPEN_CHANNEL_SESSION(&channel, 0, listen); }
    static int download(int16_t most = -1) { return _GET_CAPTURED_DATA("c", 0, most, "capture", listen); }
    void openWithThreePackets() {
        after(open());
        for (const Bytes& packet : {outward, back, outward})
            probe->see(packet);
    }
    bool flowIsOn() {
        return row(rmon::channels, probe->rows(rmon::channels).at(0))[rmon::ChannelDataControl].number == 1;
    }
    void closeLeavesNoRow() {
        after(_CLOSE_ALL_CHANNEL_SESSIONS());
        EXPECT_EQ(captureRows(), 0u);
    }

    tagCHANNELDESC channel = channelWith(
        "c", {2, {FILTER_ADDRESS_IP, "10.0.0.5"}, {FILTER_ADDRESS_IP, "10.0.0.6"}, DIRECTION_BOTH, "icmp"});
};

TEST_F(ProbeChannels, CapturesBothDirectionsIntoAFileAndLeavesNoRow) {
    probe->mostOctets = 4000;
    channel.sliceSize = 30;
    Millis turnedOn{};
    device().intercept = [&](const SnmpMessage& request, SnmpMessage&) {
        turnedOn = request.type == PduType::Set ? now() : turnedOn;
        return true;
    };
    const int accepted = open();
    EXPECT_EQ(_CHANNEL_EXISTS("c"), 1);
    EXPECT_EQ(_GET_CHANNEL_MATCHES("c", 0, listen), 0);
    EXPECT_EQ(open(), 0);
    ASSERT_EQ(after(accepted), "c open 4000 of 5000");
    EXPECT_THAT(probe->rows(rmon::filters), SizeIs(2));
    EXPECT_STREQ(_RETRIEVE_SEGMENT_NAME_FROM_CHANNEL("c"), "10.0.0.2");
    EXPECT_EQ(_CHANNEL_ADD_CLOSE_CALLBACK("c", listen, 0), 1);
    EXPECT_EQ(_CHANNEL_ADD_CLOSE_CALLBACK("c", listen, 0), 0);

    device().intercept = nullptr;
    sleepFor(turnedOn + 256ms - now());
    probe->see(outward);
    probe->see(stranger);
    probe->see(outward, 2);
    probe->see(outward, 1, 4);
    sleepFor(256ms);
    probe->see(back, 1, 16);
    EXPECT_EQ(after(_GET_CHANNEL_MATCHES("c", 0, listen) && _GET_NUM_OF_PACKETS_IN_BUFF("c", 0, listen) &&
                    _CHANNEL_IS_BUFF_FULL("c", 0, listen)),
              "c matches 2; c packets 2; c full 0");
    EXPECT_EQ(after(download()), "c download 1; c download 2; c download -1");
    // The buffer was turned on at 22:13:20, which is 04C4B400 ms into the day, 256 ms before the first
    // packet.
    EXPECT_EQ(toHex(asBytes(readFile("capture").value())),
              toHex(hex("0000002A 04C4B500 00000000 00000022 020000000002 020000000001 0800 45000014 "
                        "00000000 40010000 0A000005"
                        "0000002A 04C4B600 00000010 00000022 020000000001 020000000002 0800 45000014 "
                        "00000000 40010000 0A000006")));
    EXPECT_EQ(after(_CLOSE_CHANNEL_SESSION("c")), "c closed done");
    EXPECT_EQ(captureRows(), 0u);
}

TEST_F(ProbeChannels, AnErrorAtAnyStepOfOpenOrDownloadLeavesNoRowAndNoFile) {
    channel.fullAction = WHEN_FULL_WRAP;
    after(open());
    const size_t stepsOfOpen = sent.size();
    closeLeavesNoRow();
    for (const int32_t error : {ErrorGeneral, ErrorBadValue, ErrorNoSuchName}) {
        size_t failures = 0;
        for (size_t step = 1; step <= stepsOfOpen; ++step) {
            SCOPED_TRACE(fmt::format("error {} at step {}", error, step));
            refuseRequest(step, error);
            const bool failed = after(open()) == "c open failed";
            failures += failed;
            EXPECT_EQ(captureRows(), failed ? 0u : 4u);
            EXPECT_EQ(_CHANNEL_EXISTS("c"), !failed);
            closeLeavesNoRow();
        }
        EXPECT_EQ(failures, 9u) << "columns and validation of four rows, and the grant";
    }
    for (size_t step = 1; step <= 5; ++step) { // The flow switch, three packets and the end.
        openWithThreePackets();
        refuseRequest(step, ErrorGeneral);
        EXPECT_THAT(after(download()), testing::EndsWith("c download failed"));
        EXPECT_FALSE(fileExists("capture"));
        EXPECT_TRUE(flowIsOn());
        closeLeavesNoRow();
    }
    openWithThreePackets();
    refuseRequest(6, ErrorGeneral); // Switching the flow on again comes after the file is whole.
    EXPECT_THAT(after(download()), testing::EndsWith("c download -1"));
    EXPECT_TRUE(fileExists("capture") && !flowIsOn());
    closeLeavesNoRow();
}

TEST_F(ProbeChannels, ClosingAtAnyMomentOfTheOpenLeavesOnlyTheSuccessorsRows) {
    for (Millis moment = 0ms; moment < 20ms; ++moment) {
        ASSERT_EQ(open(), 1);
        pump(moment);
        ASSERT_EQ(_CLOSE_CHANNEL_SESSION("c"), 1);
        EXPECT_EQ(after(open()), "c open 5000 of 5000");
        EXPECT_EQ(captureRows(), 4u);
        closeLeavesNoRow();
    }
}

TEST_F(ProbeChannels, ADownloadCanBeLimitedStoppedCancelledOrClosedFromItsCallback) {
    constexpr size_t recordSize = 16 + 34;
    openWithThreePackets();
    EXPECT_EQ(_GET_CAPTURED_DATA("c", 0, 1, "no/such/folder", listen), 0);
    EXPECT_EQ(_CANCEL_GET_CAPTURED_DATA("c"), 0);
    const struct {
        int16_t most;
        int (*interrupt)(const char*);
        const char* heard;
        std::optional<size_t> size;
    } cases[] = {{0, nullptr, "c download -1", 0},
                 {2, nullptr, "c download 1; c download 2; c download -1", 2 * recordSize},
                 {9, _STOP_AND_DISPLAY_GET_CAPTURED_DATA, "c download 1; c download -1", recordSize},
                 {9, _CANCEL_GET_CAPTURED_DATA, "c download 1", {}},
                 {9, _CLOSE_CHANNEL_SESSION, "c download 1", {}}};
    for (const auto& one : cases) {
        duringCall = [&](uint16_t) { one.interrupt&& one.interrupt("c"); };
        const int accepted = download(one.most);
        EXPECT_EQ(download(), 0);
        EXPECT_EQ(after(accepted), one.heard);
        const auto file = readFile("capture");
        EXPECT_EQ(file ? std::optional(file->size()) : std::nullopt, one.size);
        removeFile("capture");
    }
    EXPECT_EQ(captureRows(), 0u);
}

TEST_F(ProbeChannels, OpenAndCloseCallbacksMayCloseEverything) {
    duringCall = [](uint16_t) {
        _CHANNEL_ADD_CLOSE_CALLBACK("c", listen, 0);
        _CLOSE_ALL_CHANNEL_SESSIONS();
        _SNMP_CLOSE_CONN();
    };
    EXPECT_EQ(after(open()), "c closed done; c open 5000 of 5000");
    EXPECT_EQ(captureRows(), 0u);
}

TEST_F(ProbeChannels, AWrappingBufferKeepsTheNewestPacketsAndIsHeldStillForTheDownload) {
    channel.fullAction = WHEN_FULL_WRAP;
    channel.maxOctets = 70;
    openWithThreePackets();
    EXPECT_EQ(_CHANNEL_IS_BUFF_FULL("c", 0, listen), 0);
    duringCall = [&](uint16_t) { probe->see(back); };
    EXPECT_EQ(after(download()), "c download 1; c download 2; c download -1");
    EXPECT_EQ(readFile("capture")->substr(16, back.size()), asText(back));
    EXPECT_TRUE(flowIsOn());
}

TEST_F(ProbeChannels, TheStatusOfThirtyChannelsComesInOneList) {
    EXPECT_EQ(_GET_MATCH_COUNT_AND_CAPTURE_STATUS(&target, 0, listen), 0);
    channel.groups[0].templateName = nullptr;
    channel.accept = 0;
    std::string expected = "10.0.0.2 status 10:1,1,0 11:1,1,2 12:1,1,2 13:3,0,0";
    for (int number = 10; number < 40; ++number) {
        const std::string name = std::to_string(number);
        channel.name = name.c_str();
        channel.bufferWanted = number != 10;
        channel.maxOctets = number == 11 ? 1 : 100;
        after(open());
        expected += number > 13 ? " " + name + ":1,1,1" : "";
    }
    EXPECT_EQ(after(_CLOSE_CHANNEL_FLOW("12", 0, listen)), "12 off done");
    probe->see(outward);
    const int accepted = _GET_MATCH_COUNT_AND_CAPTURE_STATUS(&target, 0, listen);
    loses = [](const SnmpMessage& request) { return request.type == PduType::Set; }; // So that its rows stay.
    _CLOSE_CHANNEL_SESSION("13");
    EXPECT_EQ(after(accepted), expected);
}

TEST_F(ProbeChannels, ABadDescriptorFailsTheOpenWithoutATrace) {
    ::unsetenv("RERUVARAZ");
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(open(), 0);
    ::setenv("RERUVARAZ", home.path().c_str(), 1);
    const std::function<void(tagCHANNELDESC&)> faults[] = {
        [](auto& bad) { bad.groupCount = 0; },
        [](auto& bad) { bad.groupCount = 51; },
        [](auto& bad) { bad.media = 3; },
        [](auto& bad) { bad.groups[0].statusClass = 9; },
        [](auto& bad) { bad.groups[0].templateName = "missing"; },
        [](auto& bad) { bad.groups[0].templateName = "../token/ip"; },
        [](auto& bad) { bad.target = probeTarget("nowhere"); }};
    for (const auto& fault : faults) {
        tagCHANNELDESC bad = channel;
        fault(bad);
        EXPECT_EQ(_OPEN_CHANNEL_SESSION(&bad, 0, listen), 0);
        EXPECT_EQ(_CHANNEL_EXISTS("c"), 0);
    }
    EXPECT_THAT(sent, IsEmpty());
}

TEST_F(ProbeChannels, TheShippedTemplatesFindTheirProtocolOnEachMedium) {
    const std::string headers[] = {"020000000002 020000000001", "1040 020000000002 020000000001 AAAA03000000",
                                   "50 020000000002 020000000001 AAAA03000000"};
    const auto ip = [](const char* protocol) {
        return fmt::format(" 0800 45000014 00000000 40{}0000 0A000005 0A000006 ", protocol);
    };
    const std::string payloads[] = {ip("01"),     ip("06"),    ip("11") + "00350035", ip("11") + "040000A1",
                                    " 0806 0001", " 8137 FFFF"};
    const std::pair<const char*, int> matches[] = {{"all", 6}, {"ip", 4},   {"icmp", 1}, {"tcp", 1},
                                                   {"udp", 2}, {"snmp", 1}, {"arp", 1},  {"ipx", 1}};
    channel.bufferWanted = 0;
    for (channel.media = 0; channel.media < 3; ++channel.media) {
        for (const auto& [name, count] : matches) {
            channel.groups[0] = {1,
                                 {FILTER_ADDRESS_IP, "10.0.0.5"},
                                 {FILTER_ADDRESS_MAC, "020000000001", 1},
                                 DIRECTION_ONE,
                                 name};
            EXPECT_EQ(after(open()), "c open no buffer");
            for (const std::string& payload : payloads)
                probe->see(hex(headers[channel.media] + payload));
            EXPECT_EQ(after(_GET_CHANNEL_MATCHES("c", 0, listen)), fmt::format("c matches {}", count))
                << name;
            closeLeavesNoRow();
        }
    }
}

}
}
