// Whole BINDSCAN runs against a client that records what it is handed.
#include "discovery/bindscan/bindscan.h"
#include "discovery/scankit/blocks.h"
#include "discovery/scankit/scankit.h"
#include "platform/files.h"
#include "platform/shipped.h"
#include "platform/text.h"
#include "shared/discovery_results.h"
#include "support/fixture.h"

#include <csignal>
#include <fmt/format.h>
#include <sys/resource.h>

namespace norvessa::test {
namespace {

using namespace scankit;
using namespace testing;

class Bindscan : public DesktopTest {
protected:
    Bindscan() {
        current = this;
        registerProgram(bindscan::bindscanProgram());
        describe(shippedFile("sample/netware.txt"));
    }

    static void describe(std::string_view network) { ASSERT_TRUE(replaceFile("netware.txt", network)); }
    static void set(std::string_view key, std::string_view value) {
        setSetting("DISCOVER.INI", "XltrInterface", key, value);
    }
    static std::string log() { return readTextFile("bindscan.log").value_or(""); }

    /// `input` goes on from the head of [IPXDiscoveryList].
    void start(const std::string& input) {
        records.clear();
        blockSizes.clear();
        ASSERT_TRUE(replaceFile("my-config.ini", "[IPXDiscoveryList]\n" + input));
        const std::string line = fmt::format("bindscan -fmy-config.ini -c{} -k7 -g0", client);
        ASSERT_EQ(UISPAWNAPPLICATION(line.c_str(), SW_HIDE, &instance, &task, &window), 1);
    }
    bool ends() {
        return pumpUntil([this] { return !isTask(task); }, 10min);
    }

    /// Each record by its name, or else its address.
    std::vector<std::string> found(const std::string& input) {
        start(input);
        EXPECT_TRUE(ends());
        std::vector<std::string> names;
        for (const tagDISCDEVICE& record : records)
            names.push_back((record.name.empty() ? record.address.text() : record.name.str()) +
                            (record.segmentHub ? "*" : ""));
        return names;
    }

    int32_t take(uint16_t code, uint16_t count, HGLOBAL block, uint16_t* accepted) {
        endCalls += code == 256;
        if (code != 257)
            return 0;
        blockSizes.push_back(count);
        *accepted = std::min(count, appetite());
        const auto taken = recordsIn<tagDISCDEVICE>(block, *accepted).value();
        records.insert(records.end(), taken.begin(), taken.end());
        return -4;
    }

    static int32_t callback(uint16_t code, uint16_t count, HGLOBAL block, HINSTANCE instance, TaskId task,
                            HWND window, uint16_t identifier, uint16_t* accepted) {
        EXPECT_EQ(std::tuple(instance, task, window, identifier),
                  std::tuple(current->instance, current->task, current->window, 7));
        return current->take(code, count, block, accepted);
    }

    static inline Bindscan* current = nullptr;
    const HWND client =
        createWindow({"", "DiscoveryClient", [](const MSG& msg) {
                          const bool asked = msg.message == WM_QNDX_GET_CALLBACK && msg.wParam == 3;
                          return asked ? reinterpret_cast<LRESULT>(&callback) : defWindowProc(msg);
                      }});
    std::function<uint16_t()> appetite = [] { return UINT16_MAX; };
    std::vector<tagDISCDEVICE> records;
    std::vector<int> blockSizes;
    int endCalls = 0;
    HINSTANCE instance = 0;
    TaskId task = 0;
    HWND window = 0;
};

const std::string hubsOnly =
    "[IPXPref]\nTotalIPXObjectTypes=2\nIPXObjectType1=OT_UNKNOWN\nIPXObjectType2=ot_quandrix_hub\n";
const std::string noTypes = "[IPXPref]\nTotalIPXObjectTypes=0\n";
const std::string everything =
    "IPXTopology=1\nDetMediaType=1\nDevicesForMediaType=1\nTotalIPXServers=3\nIPXServer1="
    "HEADOFFICE\nIPXServer2=ENGINEERING\n"
    "IPXServer3=WAREHOUSE\nTotalIPXSubnets=3\nIPXSubnet1=A001:0\nIPXSubnet2=A002:0\nIPXSubnet3=A003:0\n";

TEST_F(Bindscan, ReportsSegmentsHubsObjectsAndNodesInThatOrder) {
    EXPECT_THAT(found(everything),
                ElementsAre("0000A001:000000000000", "0000A002:000000000000", "0000A003:000000000000",
                            "HUB-LOBBY*", "HUB-LAB*", "HUB-DOCK*", "HEADOFFICE", "ENGINEERING", "WAREHOUSE",
                            "HUB-LOBBY", "HUB-FINANCE", "PRINTROOM", "HUB-LAB", "HUB-DOCK",
                            "0000A001:0020AF110001", "0000A001:0020AF110002", "0000A002:0020AF110003",
                            "0000A002:0A3C7E00A2F0", "0000A003:0020AF110004"));
    EXPECT_EQ(endCalls, 1);
    ASSERT_EQ(records.size(), 19u);
    EXPECT_EQ(records[0].deviceType.view(), "LEVRAY");
    for (const auto& [index, mac] :
         {std::pair{3, "0A3C7E00A101"}, {6, "000000000000"}, {16, "000000000000"}, {17, "0A3C7E00A2F0"}})
        EXPECT_EQ(toHex(records[index].mac), mac);
    for (const char* line :
         {"Start Time\n", "Retrieving IPX Segments From :HEADOFFICE using", "Attached To:WAREHOUSE\n",
          "NetAddr:0000A002:00001B100002, \tName:ENGINEERING, \tDevType:NWSERVER. Duplicate !!! \tTime:",
          "\nConfig Request For 0000A003:FFFFFFFFFFFF Sent\n\n", "End Time\n"})
        EXPECT_THAT(log(), HasSubstr(line));
}

TEST_F(Bindscan, AClientThatTakesLittleStillGetsEveryRecordOnce) {
    const auto all = found(everything);
    for (const char* slots : {"1", "2", "25"}) {
        set("BindaryDevicesPerCycle", slots);
        // One record at every thirtieth call: the queue is full when hubs and answering nodes arrive.
        appetite = [calls = 0]() mutable { return ++calls % 30 == 0; };
        EXPECT_THAT(found(everything), UnorderedElementsAreArray(all)) << slots << " slots";
    }
}

TEST_F(Bindscan, AFullQueueHoldsBackWorkAndShutdownFreesIt) {
    set("BindaryDevicesPerCycle", "2");
    appetite = [] { return 0; };
    start(everything);
    runFor(1min);
    EXPECT_THAT(log(), Not(HasSubstr("NWSERVER")));
    EXPECT_EQ(liveBlocks().size(), 2u);
    postMessage(HWND_BROADCAST, WM_QNDX_SYSTEM_SHUTDOWN);
    EXPECT_TRUE(ends());
    EXPECT_EQ(endCalls, 0);
}

TEST_F(Bindscan, TheClientMayCloseItFromInsideTheCallback) {
    appetite = [this] { return sendMessage(window, WM_CLOSE); };
    start(everything);
    EXPECT_TRUE(ends());
    EXPECT_EQ(blockSizes.size(), 1u);
}

TEST_F(Bindscan, SettingsChooseServersNetworksAndRepeats) {
    set("Diagnostics", "0");
    const std::string servers = "TotalIPXServers=4\nIPXServer1=NOSUCH\nIPXServer2=A003:1B100003\nIPXServer3="
                                "engineering\nIPXServer4=WAREHOUSE\n";
    EXPECT_THAT(found(servers + hubsOnly), ElementsAre("HUB-DOCK", "HUB-LAB"));
    EXPECT_THAT(found(servers + "TotalIPXSubnets=2\nIPXSubnet1=A002:0\nIPXSubnet2=100A003:0\n" + hubsOnly),
                ElementsAre("HUB-LAB"));
    set("CheckForDuplicates", "0");
    EXPECT_THAT(found(servers + hubsOnly), ElementsAre("HUB-DOCK", "HUB-LAB", "HUB-DOCK"));
    set("TryAltServers", "0");
    EXPECT_THAT(found(servers + hubsOnly), ElementsAre("HUB-DOCK"));
    set("ZeroMeansAllForIPX", "0");
    EXPECT_THAT(found(""), ElementsAre("HEADOFFICE", "ENGINEERING", "WAREHOUSE"));
    set("RunRouterDiscoveryAlways", "1");
    EXPECT_THAT(found(""), SizeIs(3));
    EXPECT_THAT(log(), HasSubstr("LEVRAY"));
    set("PassDataOnForced", "1");
    EXPECT_THAT(found(""), SizeIs(6));
}

TEST_F(Bindscan, OnlyObjectsWithATableEntryAndAnAddressInAnyCaseAreReported) {
    describe(
        "server S A:1 default\nobject 9 BARE\nobject 9 OTHER\nproperty OLD_NET_ADDRESS 0000000A000000000002\n"
        "object 9 " +
        std::string(26, 'N') + "\nproperty net_address 00001234 0A3C7E010203\nobject 5 UNLISTED A:5\n");
    setSetting("DISCOVER.INI", "NetWareBindaryObjectTypes", "OT_BAD", "zz,BAD,1");
    setSetting("DISCOVER.INI", "NetWareBindaryObjectTypes", "OT_NINE", "9,,NINE");
    setSetting("DISCOVER.INI", "NetWareBindaryObjectTypes", "OT_ANY", "FFFF");
    EXPECT_THAT(found("[IPXPref]\nTotalIPXObjectTypes=1\nIPXObjectType1=OT_ANY\n"),
                ElementsAre("00001234:0A3C7E010203"));
    EXPECT_EQ(records.at(0).deviceType.view(), "NINE");
    EXPECT_EQ(records.at(0).mac, MacAddress());

    // Cut to fit, the name would be that of another type.
    setSetting("DISCOVER.INI", "NetWareBindaryObjectTypes", "OT_NINE", "9," + std::string(25, 'T'));
    found("[IPXPref]\nTotalIPXObjectTypes=1\nIPXObjectType1=OT_NINE\n");
    EXPECT_EQ(records.at(0).deviceType.view(), "");
}

TEST_F(Bindscan, SegmentsComeFromAnotherServerAndAreLimited) {
    for (const auto& [known, reported] : {std::pair{128, 128}, {300, 256}}) {
        std::string network =
            "server A 1:1 default nodiagnostics\nobject 4 A 1:1\nobject 4 B 1:2\nserver B 1:2\n";
        for (int number = 1; number <= known; ++number)
            network += fmt::format("network {:X}\n", number);
        describe(network);
        EXPECT_THAT(found("IPXTopology=1\n" + noTypes), SizeIs(reported));
    }
    set("TryAltServersForSegments", "0");
    EXPECT_THAT(found("IPXTopology=1\n" + noTypes), IsEmpty());
}

TEST_F(Bindscan, AnswersComeInBlocksAndAFailedRequestIsPassedOver) {
    std::string network;
    for (int number = 1; number <= 26; ++number)
        network += fmt::format("node A001:{:X}\n", number);
    describe(network);
    found("TotalIPXSubnets=3\nIPXSubnet1=BAD:0\nIPXSubnet2=10.0.0.0\nIPXSubnet3=A001:0\n");
    EXPECT_THAT(blockSizes, ElementsAre(25, 1));
    EXPECT_THAT(log(), HasSubstr("Config Request For 00000BAD:FFFFFFFFFFFF Failed\n"));

    removeFile("netware.txt");
    EXPECT_THAT(found(everything), IsEmpty());
    EXPECT_THAT(log(), HasSubstr("Config Init Failed\n"));
}

TEST_F(Bindscan, ADeviceLogThatCannotGrowFailsTheRun) {
    // No file of the process may grow while the run lasts: the log is emptied, and every line is refused.
    rlimit before, none;
    getrlimit(RLIMIT_FSIZE, &before);
    none = {0, before.rlim_max};
    signal(SIGXFSZ, SIG_IGN);
    ASSERT_TRUE(replaceFile("my-config.ini", "[IPXDiscoveryList]\n" + everything));
    setrlimit(RLIMIT_FSIZE, &none);
    const std::string line = fmt::format("bindscan -fmy-config.ini -c{} -k7 -g0", client);
    ASSERT_EQ(UISPAWNAPPLICATION(line.c_str(), SW_HIDE, &instance, &task, &window), 1);
    int status = -1;
    ASSERT_TRUE(onTaskEnd(task, [&](int exit) { status = exit; }));
    const bool ended = ends();
    setrlimit(RLIMIT_FSIZE, &before);
    EXPECT_TRUE(ended);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(log(), "");
    EXPECT_EQ(records.size(), 19u) << "what was found still reaches the client";
}

TEST_F(Bindscan, BoxesAreShownUnlessTurnedOff) {
    const std::string usage = "Input File Not Specified. Usage: bindscan -fInputFile";
    ASSERT_TRUE(replaceFile("none.ini", noTypes));
    for (const std::string& switches : std::vector<std::string>{
             "-g0", "", "-fnone.ini", "-f" + std::string(252, 'x'), "-fipxscan.ini -c12345"}) {
        task = winExec("bindscan " + switches);
        EXPECT_TRUE(ends());
    }
    EXPECT_THAT(boxes->texts(), ElementsAre(usage, usage, "INI File Name Exceeded Internal Buffer Size",
                                            "Completed Discovering IPX Devices"));
    EXPECT_THAT(records, IsEmpty());
}

}
}
