// NODESCAN with NODETAP, STATNDB and whoscan.
#include "discovery/ip/discovery_fixture.h"
#include "simnet/hubs.h"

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

TEST_F(Nodescan, AServerThatNeverReportsIsGivenUpAfterThreeMinutes) {
    registerProgram({"nodetap", [](const Launch&) {
                         const HWND window = createWindow({"Stuck"});
                         return pumpUntil([=] { return !isWindow(window); }) ? 0 : 1;
                     }});
    fillHub(addHub("10.0.1.1"), "M3E", "hub", {});
    EXPECT_EQ(runProgram("nodescan -g0 -log"), 0);
    EXPECT_THAT(log(), testing::StartsWith("10.0.1.1 no valid data from NTS"));
    EXPECT_FALSE(IniFile("segnodes.ini").find("DECOM", "NodesNumber"));
    settle();
    EXPECT_EQ(findTask("nodetap"), 0);
}

}
}
