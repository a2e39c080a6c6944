// NODESCAN with NODETAP, STATNDB and whoscan.
#include "discovery/ip/cutting_relay.h"
#include "discovery/ip/discovery_fixture.h"
#include "simnet/hubs.h"
#include "support/databases.h"
#include "support/snmp_peers.h"

namespace norvessa::test {
namespace {

class Nodescan : public IpDiscovery {
protected:
    simnet::Device& addHub(const std::string& text) {
        const DevDb db;
        EXPECT_TRUE(vSetDevAttr(db, findOrAddDevice(db, address(text)), DA_CLASS, "BOX"));
        return agents.add(address(text));
    }
    /// Without the times of day.
    static std::string log() {
        std::string lines;
        for (const std::string& line : splitWords(readFile("stnprobe.log").value(), "\r\n"))
            lines += line.substr(line.find(' ') + 1) + "\n";
        return lines;
    }
};

TEST_F(Nodescan, TheStationsBehindBothKindsOfHubAreStoredAndNamed) {
    std::vector<simnet::Station> many;
    for (uint8_t i = 0; i < 100; ++i) // More than one sub-block holds.
        many.push_back({2, i, {2, 0, 0, 0, 1, i}, address(fmt::format("10.0.1.{}", 100 + i))});
    addHub("10.0.0.9").setSilent(true);
    fillHub(addHub("10.0.1.1"), "M3E", "hub", many);
    fillHub(addHub("10.0.2.1"), "M3R", "ring", {{2, 1, {2, 0, 0, 0, 2, 1}}});
    addHub("10.0.3.1").set("sysObjectID=1.3.9");
    addHub("10.0.4.1").setSilent(true);
    const simnet::Device& seenAsStation = addHub("10.0.1.199");
    agents.add(address("10.0.1.190"), "sysName=anna");
    setSetting("segnodes.ini", "DECOM", "NodesNumber", "7");
    callLater(1s, [] { EXPECT_EQ(IniFile("segnodes.ini").text("DECOM", "NodesNumber"), "20"); });
    boxes->answers = {BoxAnswer::Yes};

    EXPECT_EQ(runProgram("nodescan -log"), 0);
    EXPECT_EQ(log(), "10.0.0.9 TimeOut 1\n10.0.1.1 segment discovered\n10.0.2.1 segment discovered\n10.0.3.1 "
                     "Invalid objectID\n10.0.4.1 TimeOut 1\n"
                     "Node Discovery Done [STNPROBE-006]\n");
    EXPECT_EQ(seenAsStation.requestsSeen, 0u);
    EXPECT_EQ(lGetDevRecByMac(DevDb(), many[98].mac), lGetDevRecByNetAddr(DevDb(), many[98].address));
    EXPECT_TRUE(bFindDevByMac(DevDb(), many[98].mac) && bFindDevByMac(DevDb(), {2, 0, 0, 0, 2, 1}));
    EXPECT_EQ(IniFile("segnodes.ini").text("DECOM", "NodesNumber"), "7");
    EXPECT_EQ(attribute("10.0.1.190", DA_NAME), "anna") << "the command lasts until whoscan is through";
}

TEST_F(Nodescan, AStationKnownByItsMacAloneLeavesTheRecordOfItsAddressInPlace) {
    const simnet::Station station{2, 1, {2, 0, 0, 0, 1, 1}, address("10.0.1.101")};
    fillHub(addHub("10.0.1.1"), "M3E", "hub", {station});
    DEVRECID atAddress = 0;
    {
        const DevDb db;
        ASSERT_TRUE(vAddDevByMac(db, station.mac));
        atAddress = findOrAddDevice(db, station.address);
    }
    EXPECT_EQ(runProgram("nodescan"), 0);
    const DevDb db;
    EXPECT_EQ(lGetDevRecByNetAddr(db, station.address), atAddress)
        << "HOSTLINK would hear that the address was removed, and remove its platform object";
    MacAddress stored;
    EXPECT_TRUE(vGetDevAttr(db, atAddress, DA_MACADDR, stored) && stored == station.mac);
}

TEST_F(Nodescan, StationTablesThatBreakOffOrAreRefusedFailTheRunAndKeepWhatWasRead) {
    // Each hub's agent breaks off its station table or its host table after some steps: silent, or with
    // genErr. The hubs of earlier rounds stay, and break off the same way again.
    const struct {
        const char* column;
        size_t steps;
        int32_t error;
        std::pair<size_t, size_t> stored; ///< Stations with their MAC address, and with their address.
    } cases[] = {
        {"kxEnetNodeSlotIndex", 9, ErrorNone, {9, 9}},
        {"kxEnetNodeSlotIndex", 10, ErrorGeneral, {10, 10}},
        {"kxEnetHostMacAddress", 10, ErrorNone, {30, 10}},
        // A table that fails before its first row is not an empty table.
        {"kxEnetNodeSlotIndex", 0, ErrorNone, {0, 0}},
        {"kxEnetNodeSlotIndex", 0, ErrorGeneral, {0, 0}},
    };
    std::vector<simnet::Device*> hubs;
    for (uint8_t round = 1; const auto& [column, steps, error, stored] : cases) {
        SCOPED_TRACE(fmt::format("{} after {}", column, steps));
        std::vector<simnet::Station> stations;
        for (uint8_t i = 0; i < 30; ++i)
            stations.push_back(
                {2, i, {2, 0, 0, 0, round, i}, address(fmt::format("10.0.{}.{}", round, 100 + i))});
        simnet::Device& hub = *hubs.emplace_back(&addHub(fmt::format("10.0.{}.1", round++)));
        fillHub(hub, "M3E", "hub", stations);
        auto seen = std::make_shared<size_t>(0);
        hub.intercept = [=, column = column, steps = steps, error = error](const SnmpMessage& request,
                                                                           SnmpMessage& answer) {
            if (!startsWith(request.bindings.at(0).name, simnet::oidOf(column)) || ++*seen <= steps)
                return true;
            answer.errorStatus = error;
            return error != ErrorNone;
        };
        EXPECT_EQ(runProgram("nodescan -g0 -log"), 1);
        size_t macs = 0, addresses = 0;
        const DevDb db;
        for (const simnet::Station& station : stations) {
            macs += bFindDevByMac(db, station.mac);
            addresses += bHasDevNetAddr(db, station.address);
        }
        EXPECT_EQ(std::pair(macs, addresses), stored);
        const std::string said = stored.first == 0 ? "{0} The station tables of the hub could not be "
                                                     "read\n{0} no valid data from NTS, Skip NodDecom\n"
                                                   : "{0} The station tables of the hub were cut short after "
                                                     "{1} stations\n{0} segment discovered\n";
        EXPECT_THAT(log(),
                    testing::HasSubstr(fmt::format(fmt::runtime(said), hub.address.text(), stored.first)));
    }

    for (simnet::Device* hub : hubs)
        hub->intercept = nullptr;
    const HeldDatabase writer("devices.db");
    ASSERT_TRUE(writer.held());
    EXPECT_EQ(runProgram("nodescan -g0 -log"), 1);
    EXPECT_THAT(log(), testing::HasSubstr("10.0.1.1 NodDecom Fail: the stations could not be stored\n"));
}

TEST_F(Nodescan, ALogThatRefusesALineFailsTheRunAndSaysSoOnce) {
    const simnet::Station station{2, 1, {2, 0, 0, 0, 1, 1}, address("10.0.1.101")};
    fillHub(addHub("10.0.1.1"), "M3E", "hub", {station});
    std::filesystem::create_directory(home.path() / "stnprobe.log");
    EXPECT_EQ(runProgram("nodescan -g0 -log"), 1);
    EXPECT_EQ(splitWords(console->errors, "\n"),
              std::vector<std::string>{"nodescan: could not write stnprobe.log"});
    EXPECT_TRUE(bFindDevByMac(DevDb(), station.mac)) << "the stations are stored all the same";
}

/// NODESCAN as its own command, against Net-SNMP's agent as an Ethernet hub, in a network namespace of the
/// test's own.
class RealNodescan : public RealDesktopTest {
protected:
    void SetUp() override { ASSERT_TRUE(enterNetworkNamespace()); }
};

TEST_F(RealNodescan, AStationTableThatBreaksOffOrFailsAtOnceFailsTheRunAndKeepsWhatWasRead) {
    // Ten stations in slot 2, each with its address in the host table. The hub is reached at 127.0.0.8, a
    // relay that lets the walk of the station table take some steps and then goes silent.
    std::string configuration = "sysobjectid .1.3.6.1.4.1.32473.3.1";
    const auto macOf = [](int i) { return MacAddress{2, 0, 0, 0, 1, static_cast<uint8_t>(i)}; };
    for (int i = 1; i <= 10; ++i) {
        const std::string node = fmt::format(".1.3.6.1.4.1.32473.1.4.1.1.{{}}.2.{}.2.0.0.0.1.{}", i, i);
        const std::string host = fmt::format(".1.3.6.1.4.1.32473.1.4.3.1.{{}}.2.0.0.0.1.{}", i);
        const std::string mac = fmt::format("0x02000000010{:x}", i);
        configuration +=
            fmt::format(fmt::runtime("\noverride " + node + " integer 2"), 1) +
            fmt::format(fmt::runtime("\noverride " + node + " integer {}"), 2, i) +
            fmt::format(fmt::runtime("\noverride " + node + " octet_str {}"), 3, mac) +
            fmt::format(fmt::runtime("\noverride " + node + " integer 2"), 4) +
            fmt::format(fmt::runtime("\noverride " + host + " octet_str 0x0a0001{:02x}"), 1, 100 + i) +
            fmt::format(fmt::runtime("\noverride " + host + " integer 2"), 2) +
            fmt::format(fmt::runtime("\noverride " + host + " octet_str {}"), 3, mac);
    }
    const Snmpd hub("127.0.0.7", configuration);
    {
        const DevDb db;
        const DEVRECID record = findOrAddDevice(db, address("127.0.0.8"));
        ASSERT_TRUE(vSetDevAttr(db, record, DA_CLASS, "BOX"));
        ASSERT_TRUE(vSetDevAttr(db, record, DA_TIMEOUT, uint16_t{1}));
    }
    for (const auto& [steps, said] :
         {std::pair(size_t{4}, "The station tables of the hub were cut short after 4 stations"),
          {size_t{0}, "The station tables of the hub could not be read"}}) {
        SCOPED_TRACE(said);
        CuttingRelay relay(address("127.0.0.8").ip(), address("127.0.0.7").ip(), steps, CuttingRelay::Silent,
                           "kxEnetNodeSlotIndex");
        Process scan({suiteCommand("nodescan"), "-g0", "-log"}, {{"NORVESSA_HOME", home.path()}},
                     home.path());
        EXPECT_EQ(relay.serve(scan), 1) << scan.errors();
        EXPECT_THAT(readTextFile("stnprobe.log").value_or(""),
                    testing::HasSubstr(std::string("127.0.0.8 ") + said));
        EXPECT_THAT(scan.errors(), testing::HasSubstr(said));
    }
    const DevDb db;
    for (int i = 1; i <= 10; ++i) {
        EXPECT_EQ(bFindDevByMac(db, macOf(i)), i <= 4) << i;
        EXPECT_EQ(bHasDevNetAddr(db, address(fmt::format("10.0.1.{}", 100 + i))), i <= 4) << i;
    }
}

TEST_F(Nodescan, AServerThatNeverReportsIsGivenUpAfterThreeMinutes) {
    registerProgram({"nodetap", [](const Launch&) {
                         const HWND window = createWindow({"Stuck"});
                         return pumpUntil([=] { return !isWindow(window); }) ? 0 : 1;
                     }});
    fillHub(addHub("10.0.1.1"), "M3E", "hub", {});
    EXPECT_EQ(runProgram("nodescan -g0 -log"), 1) << "the hub's stations are lost";
    EXPECT_THAT(log(), testing::StartsWith("10.0.1.1 no valid data from NTS"));
    EXPECT_FALSE(IniFile("segnodes.ini").find("DECOM", "NodesNumber"));
    settle();
    EXPECT_EQ(findTask("nodetap"), 0);
}

}
}
