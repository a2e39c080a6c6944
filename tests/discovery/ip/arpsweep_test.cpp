// ARPSWEEP with its companions.
#include "discovery/ip/cutting_relay.h"
#include "discovery/ip/discovery_fixture.h"
#include "platform/memory.h"
#include "services/hostrecs/hostrecs.h"
#include "simnet/flat_network.h"
#include "simnet/router.h"
#include "support/databases.h"
#include "support/snmp_peers.h"

namespace norvessa::test {
namespace {

using simnet::ArpTable;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr std::string_view advancedHub = "sysObjectID=1.3.6.1.4.1.32473.3.1 kxAgentMibLevel=400";

class Arpsweep : public IpDiscovery {
protected:
    Arpsweep() { setSetting(coreIni, "Hub Discovery", "Log Data", "1"); }

    /// Its interface 2 is on 10.0.1.0.
    simnet::Device& addRouter(const std::string& text, const std::string& interface = "10.0.1.254") {
        simnet::Device& router = agents.add(address(text), "sysObjectID=1.3.9");
        addInterface(router, 2, address(interface));
        return router;
    }
    simnet::Device& addBehind(simnet::Device& router, const std::string& text, std::string_view objects,
                              ArpTable table = ArpTable::NetToMedia) {
        addNeighbour(router, 2, address(text), simnet::makersMac(address(text)), table);
        return agents.add(address(text), objects);
    }
    static std::string log() { return readTextFile("arpsweep.log").value(); }
    static int agentFlagOnPlatform(const std::string& text) {
        tagHXOBJECTREC object;
        return HostDb().bReadHostObject(address(text), object) ? object.agentFlag : -1;
    }
};

TEST_F(Arpsweep, TheMakersDevicesAreIdentifiedUnderEachCommunityAndStored) {
    setSetting("comstr.ini", "Strings", "Read", "tarmok,second  this-community-is-far-too-long");
    simnet::Device& router = addRouter("10.0.1.254");
    addBehind(router, "10.0.1.1", advancedHub).writeCommunity = "second"; // Answers under both.
    addBehind(router, "10.0.1.2", "sysObjectID=1.3.6.1.4.1.32473.3.1 kxAgentMibLevel=399").readCommunity =
        "second";
    addBehind(router, "10.0.1.3", "sysObjectID=1.3.6.1.4.1.32473.3.12");
    addBehind(router, "10.0.1.4", "sysObjectID=1.3.9");
    addBehind(router, "10.0.1.5", "").setSilent(true);
    addNeighbour(router, 2, address("10.0.1.6"), {2, 0, 0, 0, 0, 6});
    ASSERT_EQ(runProgram("host add 10.0.1.254 router"), 0);

    EXPECT_EQ(runProgram("arpsweep"), 0);
    EXPECT_THAT(boxes->texts(),
                ElementsAre(HasSubstr("Results Are Written To"), HasSubstr("Do You Want To Run")));
    EXPECT_EQ(readTextFile("arpsweep.ini"),
              "[10.0.1.0]\nTotal Devices=5\nDevice1=10.0.1.1\nDevice2=10.0.1.2\nDevice3=10.0.1.3\n"
              "Device4=10.0.1.4\nDevice5=10.0.1.5\n\n\n");
    EXPECT_THAT(log(),
                AllOf(HasSubstr("     1. Device Addr:10.0.1.1, Make:QNDX, Device:3001 , BOX  , 0, 1 \n"),
                      HasSubstr("10.0.1.2, Make:QNDX, Device:3001 , BOX  , 1, 1"),
                      HasSubstr("Device:3012 , BOX  , 0, 1"), HasSubstr("Device:BadPoll,      , 2, 3"),
                      HasSubstr("Unmatched OID:1.3.9\n"), HasSubstr("Skipped 1"),
                      Not(testing::ContainsRegex("tarmok|second|far-too"))));
    EXPECT_EQ(attribute("10.0.1.2", DA_RDCOMMUNITY) + attribute("10.0.1.2", DA_CLASS), "secondBOX");
    EXPECT_EQ(attribute("10.0.1.6", DA_CLASS), "(missing)");
    EXPECT_EQ(agentFlagOnPlatform("10.0.1.1"), AgentAdvanced);
    EXPECT_EQ(IniFile("tresdev.log").text("Devices", "Device5"), "10.0.1.5");
}

TEST_F(Arpsweep, TheTranslationTableIsTriedThriceAndThenTheNextRouter) {
    addRouter("10.0.1.253", "10.0.1.253"); // Has neither table.
    simnet::Device& second = addRouter("10.9.9.9");
    addBehind(second, "10.0.1.1", advancedHub, ArpTable::AddressTranslation);
    agents[address("10.0.1.253")].intercept = [](const SnmpMessage& request, SnmpMessage& answer) {
        answer.errorStatus = startsWith(request.bindings[0].name, simnet::oidOf("atIfIndex"))
                                 ? ErrorGeneral
                                 : answer.errorStatus;
        return true;
    };
    ASSERT_TRUE(replaceFile("list",
                            "[Routers]\nTotal Routers=3\nRouter1=10.0.1.253\nRouter2=1:1\nRouter3=10.9.9.9\n"
                            "[Subnets]\nTotal Subnets=2\nSubnet1=10.0.1.0\nSubnet2=10.7.7.0\n"));
    // No router has an interface in 10.7.7.0, so nothing of it is read.
    EXPECT_EQ(runProgram("arpsweep -flist -g0"), 1);
    EXPECT_THAT(log(),
                HasSubstr("The table of subnet 10.7.7.0 could not be read: no router that answered has "
                          "an interface in it\n"));
    std::string requests;
    for (const std::string& line : split(log(), '\n'))
        requests += line.starts_with("Req.") ? line.substr(line.find("):") + 2, 20).substr(0, 4) +
                                                   line.substr(line.find("Table:") + 6, 3)
                                             : "";
    EXPECT_EQ(requests, "10.0IP 10.0AT 10.0AT 10.0AT 10.9IP 10.9AT ");
    EXPECT_THAT(log(), HasSubstr(" Subnet:10.0.1.0, Router:10.9.9.9, Total Devices:1, IF:2, Table:AT \n"));
}

TEST_F(Arpsweep, TressanFindsARoutersCommunityAndKardelASwitchsNeighbours) {
    setSetting("comstr.ini", "Strings", "Read", "tarmok hidden");
    simnet::Device& router = addRouter("10.9.9.9");
    router.readCommunity = "hidden";
    simnet::FlatNetwork("segment 10.0.1.1\nhub 10.0.1.1\nswitch 10.0.1.250\nswitch 10.0.1.251")
        .publish(agents);
    addBehind(router, "10.0.1.250", "");
    EXPECT_EQ(runProgram("arpsweep -n10.0.1.0 -R10.9.9.9 -g0"), 0);
    EXPECT_THAT(log(), HasSubstr("Interface Response For:10.9.9.9  Failed\nDB Changed. "
                                 "IP:10.9.9.9\nInterface Response For:10.9.9.9 Success"));
    EXPECT_EQ(attribute("10.0.1.251", DA_CLASS), "SWITCH");
    EXPECT_EQ(agentFlagOnPlatform("10.0.1.251"), AgentOrdinary);
    EXPECT_EQ(findTask("kardel") + findTask("tressan"), 0);
}

TEST_F(Arpsweep, ASubnetOrSwitchTableThatIsNeverReadFailsTheRun) {
    simnet::Device& router = addRouter("10.9.9.9");
    simnet::FlatNetwork(
        "segment 10.0.1.1\nhub 10.0.1.1\nswitch 10.0.1.250\nswitch 10.0.1.251\nswitch 10.0.1.252")
        .publish(agents);
    addBehind(router, "10.0.1.250", "");
    // The switch stops answering after the first row of its table of switches.
    size_t steps = 0;
    agents[address("10.0.1.250")].intercept = [&](const SnmpMessage& request, SnmpMessage&) {
        return !startsWith(request.bindings.at(0).name, simnet::oidOf("kxSwitchAddr")) || ++steps <= 1;
    };
    EXPECT_EQ(runProgram("arpsweep -n10.0.1.0 -R10.9.9.9 -g0"), 1);
    EXPECT_THAT(log(), HasSubstr("The table of switches of switch 10.0.1.250 could not be read\n"));
    EXPECT_EQ(attribute("10.0.1.251", DA_CLASS), "(missing)");
    // A kardel that never answers loses the table as well.
    registerProgram({"kardel", [](const Launch&) {
                         const HWND window = createWindow({"Stuck"});
                         return pumpUntil([=] { return !isWindow(window); }) ? 0 : 1;
                     }});
    EXPECT_EQ(runProgram("arpsweep -n10.0.1.0 -R10.9.9.9 -g0"), 1);
    EXPECT_THAT(log(), HasSubstr("The table of switches of switch 10.0.1.250 could not be read\n"));

    // The only router never answers; or it answers none of the communities that comstr.ini holds; or it
    // answers, but has no interface in the subnet.
    const std::string community = router.readCommunity;
    setSetting("comstr.ini", "Strings", "Read", community + " other");
    for (const auto& [subnet, silent, hidden] :
         {std::tuple("10.0.1.0", true, false), {"10.0.1.0", false, true}, {"10.0.7.0", false, false}}) {
        SCOPED_TRACE(fmt::format("{} silent {} hidden {}", subnet, silent, hidden));
        router.setSilent(silent);
        router.readCommunity = hidden ? "hidden" : community;
        EXPECT_EQ(runProgram(fmt::format("arpsweep -n{} -R10.9.9.9 -g0", subnet)), 1);
        EXPECT_THAT(log(), HasSubstr(fmt::format("The table of subnet {} could not be read: no router that "
                                                 "answered has an interface in it\n",
                                                 subnet)));
    }
}

TEST_F(Arpsweep, ARouterListThatCannotBeWrittenForTressanFailsTheRun) {
    addRouter("10.9.9.9").readCommunity = "hidden";
    std::filesystem::create_directory(home.path() / "tresrtr.log");
    EXPECT_EQ(runProgram("arpsweep -n10.0.1.0 -R10.9.9.9 -g0"), 1);
    EXPECT_THAT(log(), HasSubstr("Could not write C:\\tresrtr.log\n"));
    EXPECT_EQ(findTask("tressan"), 0);
}

TEST_F(Arpsweep, ARouterThatTressanOpensIsNotPassedOver) {
    setSetting("comstr.ini", "Strings", "Read", "tarmok hidden");
    simnet::Device& first = addRouter("10.9.9.1");
    first.readCommunity = "hidden";
    addBehind(first, "10.0.1.1", advancedHub);
    addRouter("10.9.9.2", "10.0.1.253"); // Knows no hub.
    ASSERT_TRUE(replaceFile("list", "[Routers]\nTotal Routers=2\nRouter1=10.9.9.1\nRouter2=10.9.9.2\n"));
    EXPECT_EQ(runProgram("arpsweep -n10.0.1.0 -flist -g0"), 0);
    EXPECT_EQ(attribute("10.0.1.1", DA_CLASS), "BOX");
}

TEST_F(Arpsweep, AFullSubnetIsFoundWholeAndEveryLossyRunEnds) {
    setSetting("comstr.ini", "Strings", "Read", "other tarmok");
    simnet::Device& router = addRouter("10.9.9.9");
    for (int host = 1; host <= 254; ++host)
        addBehind(router, fmt::format("10.0.1.{}", host), advancedHub);
    EXPECT_EQ(runProgram("arpsweep -n10.0.1.0 -R10.9.9.9 -g0"), 0);
    EXPECT_THAT(log(), AllOf(HasSubstr("254. Device Addr:10.0.1.254, Make:QNDX, Device:3001 , BOX  , 0, 1"),
                             Not(HasSubstr("BadPoll"))));

    for (int host = 9; host <= 254; ++host)
        router.remove(fmt::format("ipNetToMediaIfIndex.2.10.0.1.{}", host));
    net->conditions.loss = 0.1;
    // A run whose table request is lost says so and fails; every other one succeeds.
    for (int round = 0; round < 20; ++round) {
        const int status = runProgram("arpsweep -n10.0.1.0 -R10.9.9.9 -g0");
        ASSERT_EQ(status, contains(log(), "The table of subnet 10.0.1.0 ") ? 1 : 0);
        ASSERT_LE(runProgram("nodescan -g0"), 1); // A station table that a loss cuts short fails it.
    }
}

TEST_F(Arpsweep, TablesLargerThanABlockAreReadWhole) {
    setSetting("comstr.ini", "Strings", "Read", "none");
    for (const auto& [mask, rows, table] : {std::tuple("255.255.254.0", 300, ArpTable::AddressTranslation),
                                            {"255.255.252.0", 1000, ArpTable::NetToMedia}}) {
        SCOPED_TRACE(mask);
        setSetting(coreIni, "Norvessa", "IP Subnet Mask", mask);
        agents = {};
        simnet::Device& router = addRouter("10.9.9.9", "10.0.0.254");
        std::string last;
        for (int host = 1; host <= rows; ++host) {
            last = fmt::format("10.0.{}.{}", host / 256, host % 256);
            addNeighbour(router, 2, address(last), simnet::makersMac(address(last)), table);
        }
        EXPECT_EQ(runProgram("arpsweep -n10.0.0.0 -R10.9.9.9 -g0"), 0);
        EXPECT_THAT(log(), AllOf(HasSubstr(fmt::format("Router:10.9.9.9, Table:{}, Rows:{}\n",
                                                       table == ArpTable::NetToMedia ? "IP" : "AT", rows)),
                                 HasSubstr(fmt::format("{}. Device Addr:{}, Make:QNDX", rows, last))));
    }
}

TEST_F(Arpsweep, AnInterfaceTableLargerThanABlockIsReadOnAndOneCutShortFailsTheRun) {
    setSetting("comstr.ini", "Strings", "Read", "none");
    // The router stops answering after so many rows: none, after the first block, or inside it.
    for (const int cutAfter : {0, 255, 100}) {
        SCOPED_TRACE(cutAfter);
        const bool cut = cutAfter > 0;
        agents = {};
        simnet::Device& router = addRouter("10.9.9.9"); // Its interface on 10.0.1.0 comes last.
        for (int number = 1; number <= 300; ++number)
            addInterface(router, 100 + number, address(fmt::format("9.0.{}.{}", number / 256, number % 256)));
        addBehind(router, "10.0.1.1", "");
        const auto steps = std::make_shared<int>(0);
        if (cut)
            router.intercept = [steps, cutAfter](const SnmpMessage& request, SnmpMessage&) {
                return !startsWith(request.bindings[0].name, simnet::oidOf("ipAdEntAddr")) ||
                       ++*steps <= cutAfter;
            };
        EXPECT_EQ(runProgram("arpsweep -n10.0.1.0 -R10.9.9.9 -g0"), cut ? 1 : 0);
        EXPECT_EQ(contains(log(), fmt::format("The interface table of router 10.9.9.9 was cut short after {} "
                                              "rows\n",
                                              cutAfter)),
                  cut);
        EXPECT_EQ(contains(readTextFile("arpsweep.ini").value_or(""), "Total Devices=1\n"), !cut);
        EXPECT_THAT(log(), HasSubstr(cut ? "Interface Response For:10.9.9.9 Cut Short\n"
                                         : "Interface Response For:10.9.9.9 Success\n"));
    }
}

TEST_F(Arpsweep, AnArpTableRequestThatCannotBeBuiltFailsTheRun) {
    setSetting("comstr.ini", "Strings", "Read", "none");
    setSetting(coreIni, "Norvessa", "IP Subnet Mask", "255.255.254.0");
    simnet::Device& router = addRouter("10.9.9.9", "10.0.0.254");
    for (int host = 1; host <= 300; ++host) {
        const tagNETADDR neighbour = address(fmt::format("10.0.{}.{}", host / 256, host % 256));
        addNeighbour(router, 2, neighbour, simnet::makersMac(neighbour));
    }
    // Every handle is taken while the last step before the request is answered: the last of the interface
    // table, or the last row of the first block of the ARP table. The blocks in use are locked, so that none
    // that is freed can be given out again, and the rest are allocated.
    for (const auto& [column, step, line, devices] :
         {std::tuple("ipAdEntAddr", 2, "The table of subnet 10.0.0.0 could not be read", 0),
          {"ipNetToMediaIfIndex", 255, "The table of subnet 10.0.0.0 was cut short after 255 rows", 255}}) {
        SCOPED_TRACE(column);
        const auto locked = std::make_shared<std::vector<HGLOBAL>>();
        const auto taken = std::make_shared<std::vector<HGLOBAL>>();
        const auto steps = std::make_shared<int>(0);
        router.intercept = [=](const SnmpMessage& request, SnmpMessage&) {
            if (!startsWith(request.bindings[0].name, simnet::oidOf(column)) || ++*steps != step)
                return true;
            for (HGLOBAL handle = 1; handle != 0xFFFF; ++handle)
                if (!globalLock(handle).empty())
                    locked->push_back(handle);
            for (HGLOBAL block = globalAlloc(1); block != 0; block = globalAlloc(1))
                taken->push_back(block);
            return true;
        };
        const int status = runProgram("arpsweep -n10.0.0.0 -R10.9.9.9 -g0");
        for (const HGLOBAL handle : *locked)
            globalUnlock(handle);
        for (const HGLOBAL block : *taken)
            globalFree(block);
        EXPECT_EQ(status, 1);
        EXPECT_THAT(log(),
                    AllOf(HasSubstr("Req. For 10.0.0.0 Entries, Router(2):10.9.9.9, Table:IP  Failed\n"),
                          HasSubstr(std::string(line) + "\n")));
        EXPECT_EQ(readTextFile("arpsweep.ini")
                      .value_or("")
                      .starts_with(devices == 0 ? "[10.0.0.0]\n"
                                                : fmt::format("[10.0.0.0]\nTotal Devices={}\n", devices)),
                  true);
    }
}

TEST_F(Arpsweep, LinesLostFromTheLogFailTheRun) {
    addRouter("10.9.9.9").intercept = [](const SnmpMessage& request, SnmpMessage&) {
        // Once the log has begun, it can no longer be written.
        if (startsWith(request.bindings[0].name, simnet::oidOf("ipNetToMediaIfIndex")) &&
            !std::filesystem::is_directory(hostPath("arpsweep.log"))) {
            std::filesystem::remove(hostPath("arpsweep.log"));
            std::filesystem::create_directory(hostPath("arpsweep.log"));
        }
        return true;
    };
    addBehind(agents[address("10.9.9.9")], "10.0.1.1", advancedHub);
    EXPECT_EQ(runProgram("arpsweep -n10.0.1.0 -R10.9.9.9 -g0"), 1);
    EXPECT_THAT(readTextFile("arpsweep.ini").value_or(""), HasSubstr("Total Devices=1\n"));
    std::filesystem::remove(hostPath("arpsweep.log"));
}

TEST_F(Arpsweep, ARouterWhoseTableTimesOutGivesWayToTheOthersInAnyOrder) {
    setSetting("comstr.ini", "Strings", "Read", "none");
    addRouter("10.9.9.1").intercept = [](const SnmpMessage& request, SnmpMessage&) {
        return !startsWith(request.bindings[0].name, simnet::oidOf("ipNetToMediaIfIndex"));
    };
    addBehind(addRouter("10.0.1.253", "10.0.1.253"), "10.0.1.2", "");
    addBehind(addRouter("10.9.9.3", "10.0.1.252"), "10.0.1.3", "");
    std::vector<std::string> routers{"10.0.1.253", "10.9.9.1", "10.9.9.3"};
    do {
        SCOPED_TRACE(fmt::format("{}", fmt::join(routers, " ")));
        ASSERT_TRUE(replaceFile("list", fmt::format("[Routers]\nTotal Routers=3\nRouter1={}\nRouter2={}\n"
                                                    "Router3={}\n",
                                                    routers[0], routers[1], routers[2])));
        EXPECT_EQ(runProgram("arpsweep -n10.0.1.0 -flist -g0"), 0);
        EXPECT_THAT(readTextFile("arpsweep.ini").value_or(""), HasSubstr("Total Devices=2\n"));
        // The router whose own address lies in the subnet goes first, and each is asked once.
        std::vector<std::string> asked;
        for (const std::string& line : split(log(), '\n'))
            if (line.starts_with("Req. For 10.0.1.0"))
                asked.push_back(line.substr(line.find("):") + 2, 10));
        EXPECT_THAT(asked, ElementsAre("10.0.1.253", testing::AnyOf("10.9.9.1, ", "10.9.9.3, "),
                                       testing::AnyOf("10.9.9.1, ", "10.9.9.3, ")));
        EXPECT_EQ(std::set(asked.begin(), asked.end()).size(), 3u);
    } while (std::ranges::next_permutation(routers).found);
}

TEST_F(Arpsweep, APlatformThatCannotTakeTheDevicesFailsTheRunAndTheNextOneAddsThem) {
    addBehind(addRouter("10.0.1.254"), "10.0.1.1", advancedHub);
    ASSERT_EQ(runProgram("host add 10.0.1.254 router"), 0);
    {
        const HeldDatabase writer("host.db");
        ASSERT_TRUE(writer.held());
        EXPECT_EQ(runProgram("arpsweep -g0"), 1);
    }
    EXPECT_THAT(log(), HasSubstr("Could not write the platform's objects of 10.0.1.0"));
    EXPECT_EQ(attribute("10.0.1.1", DA_CLASS), "BOX");
    EXPECT_EQ(agentFlagOnPlatform("10.0.1.1"), -1);
    EXPECT_EQ(runProgram("arpsweep -g0"), 0);
    EXPECT_EQ(agentFlagOnPlatform("10.0.1.1"), AgentAdvanced);
}

TEST_F(Arpsweep, ARunThatEndsOnAnErrorBoxFails) {
    ASSERT_TRUE(replaceFile("arpsweep.ini", "[10.0.1.0]\n"));
    ASSERT_TRUE(replaceFile("list", "[Routers]\nTotal Routers=1\nRouter1=10.9.9.9\n"));
    for (const auto& [line, code] : {std::pair("arpsweep -n1:1 -g0", "IPARPSWEEP-001"),
                                     {"arpsweep -flist -g0", "IPARPSWEEP-006"},
                                     {"arpsweep -n10.0.1.0", "IPARPSWEEP-005"},
                                     {"nodescan", "Please run IP Discovery First."}}) {
        boxes->shown.clear();
        EXPECT_EQ(runProgram(line), 1) << line;
        EXPECT_THAT(boxes->texts(), ElementsAre(HasSubstr(code)));
    }
    EXPECT_EQ(readFile("arpsweep.ini"), "") << "an earlier run's results are gone";
}

/// The parameter is the moment of the shutdown, in milliseconds.
class BusySuite : public Arpsweep, public testing::WithParamInterface<int> {};
INSTANTIATE_TEST_SUITE_P(Moments, BusySuite,
                         testing::Values(0, 3, 2000, 7000, 13000, 19000, 27000, 45000, 80000));

TEST_P(BusySuite, ShutsDownCleanly) {
    setSetting("comstr.ini", "Strings", "Read", "tarmok hidden");
    setSetting(coreIni, "poller", "timer", "1000");
    simnet::Device& router = addRouter("10.9.9.9");
    router.readCommunity = "hidden";
    addBehind(router, "10.0.1.1", advancedHub);
    addBehind(router, "10.0.1.250", "sysObjectID=1.3.6.1.4.1.32473.3.15.1");
    for (int host = 1; host <= 12; ++host) { // Silent, so that echoes nest.
        const tagPOLLREQ request{address(fmt::format("10.0.5.{}", host)), 10, PollByEcho};
        ASSERT_TRUE(bPutPollRequests(DevDb(), 0, DBCHG_ADD, {&request, 1}));
    }
    for (const char* line : {"host add 10.0.5.1 box", "host add 10.0.6.1 box", "norvessa", "hostlink",
                             "statmon", "gridmon", "nodescan", "arpsweep -n10.0.1.0 -R10.9.9.9"})
        ASSERT_TRUE(started(winExec(line))) << line;
    runFor(Millis(GetParam()));
    shutDownSuite();
    for (const char* name :
         {"norvessa", "hostlink", "watchdog", "statmon", "gridmon", "nodescan", "arpsweep"})
        EXPECT_EQ(findTask(name), 0) << name;
}

/// ARPSWEEP as its own command, against Net-SNMP's agents in network namespaces of the test's own.
class RealArpsweep : public RealDesktopTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(enterNetworkNamespace());
        setSetting(coreIni, "Hub Discovery", "Device TimeOut", "1");
        setSetting(coreIni, "Hub Discovery", "Log Data", "1");
        setSetting("comstr.ini", "Strings", "Read", "tarmok");
    }
    static void ip(const std::vector<std::string>& lines, const LinkedNamespace* inside = nullptr) {
        const Finished result = runIp(lines, inside);
        ASSERT_EQ(result.status, 0) << result.errors;
    }
    std::vector<std::string> arpsweepCommand(const std::vector<std::string>& arguments) const {
        std::vector<std::string> words{suiteCommand("arpsweep"), "-g0"};
        words.insert(words.end(), arguments.begin(), arguments.end());
        return words;
    }
    Finished arpsweep(const std::vector<std::string>& arguments) const {
        return run(arpsweepCommand(arguments), {{"NORVESSA_HOME", home.path()}}, home.path());
    }
    /// 400 of the maker's neighbours on 10.0.0.0/23, behind the link "lan" of this namespace.
    void addFullSubnet() {
        setSetting(coreIni, "Norvessa", "IP Subnet Mask", "255.255.254.0");
        neighbours = {"link add lan type veth peer name far", "address add 10.0.0.254/23 dev lan",
                      "link set lan up", "link set far up"};
        for (Ipv4 host = 0x0A000001; neighbours.size() < 404; ++host)
            if (host != 0x0A0000FE)
                neighbours.push_back(fmt::format("neigh add {} lladdr 0a:3c:7e:00:{:02x}:{:02x} dev lan",
                                                 tagNETADDR::fromIp(host).text(), host >> 8 & 0xFF,
                                                 host & 0xFF));
        ip(neighbours);
    }
    static std::string log() { return readTextFile("arpsweep.log").value_or(""); }
    static std::vector<std::string> stored() {
        const DevDb db;
        std::vector<std::string> addresses;
        tagNETADDR address;
        for (DEVRECID record = lNextDevRec(db, address, true); record;
             record = lNextDevRec(db, address, false))
            addresses.push_back(address.text());
        return addresses;
    }
    /// A hub whose agent answers on each of its addresses, all of one MAC address, behind the link "lan".
    std::unique_ptr<Snmpd>
    startHub(const LinkedNamespace& hub, const std::vector<std::string>& addresses,
             const std::string& configuration = "sysobjectid .1.3.6.1.4.1.32473.3.12") {
        std::vector<std::string> inside{"link set hub address 0a:3c:7e:00:00:01", "link set hub up"};
        for (const std::string& address : addresses) {
            inside.push_back("address add " + address + "/24 dev hub");
            neighbours.push_back("neigh replace " + address +
                                 " lladdr 0a:3c:7e:00:00:01 dev lan nud permanent");
        }
        ip(inside, &hub);
        return std::make_unique<Snmpd>("0.0.0.0", configuration, &hub);
    }

    std::vector<std::string> neighbours;
};

TEST_F(RealArpsweep, FindsTheNeighboursOfARealRouter) {
    ip({"link add lan type veth peer name far", "address add 127.9.0.254/24 dev lan", "link set lan up",
        "link set far up", "neigh add 127.9.0.1 lladdr 0a:3c:7e:00:00:01 dev lan",
        "neigh add 127.9.0.2 lladdr 02:00:00:00:00:02 dev lan",
        "neigh add 127.9.0.3 lladdr 0a:3c:7e:00:00:03 dev lan"});
    const Snmpd router;
    const Finished sweep = arpsweep({"-n127.9.0.0", "-R127.0.0.2"});
    EXPECT_EQ(sweep.status, 0) << sweep.errors;
    EXPECT_EQ(readTextFile("arpsweep.ini"),
              "[127.9.0.0]\nTotal Devices=2\nDevice1=127.9.0.1\nDevice2=127.9.0.3\n\n\n");
    EXPECT_TRUE(bFindDevByMac(DevDb(), {0x0A, 0x3C, 0x7E, 0, 0, 3}));
}

TEST_F(RealArpsweep, EveryRouterWithAnInterfaceInTheSubnetIsAskedInEitherOrder) {
    // The first router is this namespace's, and alone knows the hub that answers. The second has its own
    // address in the subnet, so it goes first, and alone knows a silent one.
    setSetting(coreIni, "Hub Discovery", "Device TimeOut",
               "3"); // The hub must answer, on a busy machine too.
    const LinkedNamespace hub("lan", "hub");
    const LinkedNamespace second("t2", "n2");
    const auto agent = startHub(hub, {"10.0.1.1"});
    neighbours.insert(neighbours.begin(),
                      {"address add 10.0.1.254/24 dev lan", "link set lan up",
                       "link set t2 address 02:00:00:00:00:01", "address add 10.9.0.1/30 dev t2",
                       "link set t2 up", "route add 10.0.1.253/32 dev t2"});
    ip(neighbours);
    ip({"link set n2 address 02:00:00:00:00:02", "address add 10.0.1.253/24 dev n2",
        "address add 10.9.0.2/30 dev n2", "link set n2 up",
        "neigh add 10.0.1.2 lladdr 0a:3c:7e:00:00:02 dev n2 nud permanent"},
       &second);
    const Snmpd first("127.0.0.2");
    const Snmpd other("10.0.1.253", "", &second);
    for (const char* order :
         {"Router1=127.0.0.2\nRouter2=10.0.1.253\n", "Router1=10.0.1.253\nRouter2=127.0.0.2\n"}) {
        SCOPED_TRACE(order);
        ASSERT_TRUE(replaceFile("list", std::string("[Routers]\nTotal Routers=2\n") + order));
        const Finished sweep = arpsweep({"-n10.0.1.0", "-flist"});
        EXPECT_EQ(sweep.status, 0) << sweep.errors;
        EXPECT_EQ(readTextFile("arpsweep.ini"),
                  "[10.0.1.0]\nTotal Devices=2\nDevice1=10.0.1.2\nDevice2=10.0.1.1\n\n\n");
        EXPECT_THAT(log(), AllOf(HasSubstr("Router:127.0.0.2, Table:IP, Rows:1\n"),
                                 HasSubstr("Router:10.0.1.253, Table:IP, Rows:1\n"),
                                 HasSubstr("Addr:10.0.1.1, Make:QNDX, Device:3012 , BOX")));
    }
}

TEST_F(RealArpsweep, ATableLargerThanABlockIsReadWhole) {
    addFullSubnet();
    const Snmpd router;
    const Finished sweep = arpsweep({"-n10.0.0.0", "-R127.0.0.2"});
    EXPECT_EQ(sweep.status, 0) << sweep.errors;
    EXPECT_THAT(readTextFile("arpsweep.ini").value_or(""),
                AllOf(HasSubstr("Total Devices=400\n"), HasSubstr("Device400=10.0.1.145\n")));
    EXPECT_THAT(log(), HasSubstr("Subnet:10.0.0.0, Router:127.0.0.2, Table:IP, Rows:400\n"));
    EXPECT_EQ(stored().size(), 400u);
}

TEST_F(RealArpsweep, ATableCutShortFailsTheRunUnlessAnotherRouterGivesItWhole) {
    setSetting(coreIni, "Hub Discovery", "Default TimeOut", "1");
    addFullSubnet();
    const Snmpd router;
    // 127.0.0.3 reaches the same agent, but stops answering after the first rows of its table: at once,
    // inside the first block, or after it. 127.0.0.2 gives the table whole, before it or after it.
    const std::string cutFirst = "[Routers]\nTotal Routers=2\nRouter1=127.0.0.3\nRouter2=127.0.0.2\n";
    const std::string cutLast = "[Routers]\nTotal Routers=2\nRouter1=127.0.0.2\nRouter2=127.0.0.3\n";
    for (const auto& [steps, list, status, devices] : {std::tuple(255, std::string(), 1, 255),
                                                       {100, "", 1, 100},
                                                       {0, "", 1, 0},
                                                       {100, cutFirst, 0, 400},
                                                       {255, cutLast, 0, 400}}) {
        SCOPED_TRACE(fmt::format("{} rows, routers: {}", steps, list));
        ASSERT_TRUE(replaceFile("list", list));
        CuttingRelay relay(address("127.0.0.3").ip(), address("127.0.0.2").ip(), steps);
        Process sweep(arpsweepCommand({"-n10.0.0.0", list.empty() ? "-R127.0.0.3" : "-flist"}),
                      {{"NORVESSA_HOME", home.path()}}, home.path());
        EXPECT_EQ(relay.serve(sweep), status) << sweep.errors();
        const std::string cut =
            steps > 0 ? fmt::format("The table of subnet 10.0.0.0 was cut short after {} rows", steps)
                      : "The table of subnet 10.0.0.0 could not be read";
        if (steps > 0) {
            EXPECT_THAT(
                log(), HasSubstr(fmt::format(
                           "Subnet:10.0.0.0, Router:127.0.0.3, Table:IP, cut short after {} rows\n", steps)));
        }
        EXPECT_EQ(contains(log(), cut + "\n"), status == 1);
        EXPECT_EQ(contains(sweep.errors(), cut), status == 1);
        const std::string results = readTextFile("arpsweep.ini").value_or("");
        if (devices == 0) {
            EXPECT_EQ(results, "");
        } else {
            EXPECT_THAT(results, HasSubstr(fmt::format("[10.0.0.0]\nTotal Devices={}\n", devices)));
        }
    }
    EXPECT_THAT(log(), HasSubstr("Subnet:10.0.0.0, Router:127.0.0.2, Table:IP, Rows:400\n"));
    EXPECT_EQ(stored().size(), 400u);
}

TEST_F(RealArpsweep, ATableThatStopsMovingOnIsCutShortAndOnlyAWholeTableAsLongClearsIt) {
    setSetting(coreIni, "Hub Discovery", "Default TimeOut", "1");
    addFullSubnet();
    const Snmpd router;
    // 127.0.0.3 repeats row 300's name where row 301 should be; the second router is a relay of the same
    // agent that gives one row only (the whole table of a router that knows less), or all 400. Repeating row
    // 255's name answers the first step of the second block: a row already read, not an empty table.
    for (const auto& [cut, secondSteps, status, devices] : {std::tuple(size_t{300}, size_t{0}, 1, 300),
                                                            {size_t{300}, size_t{1}, 1, 300},
                                                            {size_t{300}, size_t{1000}, 0, 400},
                                                            {size_t{255}, size_t{0}, 1, 255}}) {
        SCOPED_TRACE(fmt::format("cut after {}, second router: {} steps", cut, secondSteps));
        const std::string list = secondSteps == 0
                                     ? std::string()
                                     : "[Routers]\nTotal Routers=2\nRouter1=127.0.0.3\nRouter2=127.0.0.4\n";
        ASSERT_TRUE(replaceFile("list", list));
        CuttingRelay relay(address("127.0.0.3").ip(), address("127.0.0.2").ip(), cut, CuttingRelay::Repeats);
        CuttingRelay second(address("127.0.0.4").ip(), address("127.0.0.2").ip(), secondSteps,
                            CuttingRelay::Ends);
        Process sweep(arpsweepCommand({"-n10.0.0.0", list.empty() ? "-R127.0.0.3" : "-flist"}),
                      {{"NORVESSA_HOME", home.path()}}, home.path());
        while (sweep.running()) {
            relay.relay();
            second.relay();
        }
        EXPECT_EQ(sweep.wait(), status) << sweep.errors();
        EXPECT_THAT(log(),
                    HasSubstr(fmt::format(
                        "Subnet:10.0.0.0, Router:127.0.0.3, Table:IP, cut short after {} rows\n", cut)));
        EXPECT_EQ(contains(sweep.errors(),
                           fmt::format("The table of subnet 10.0.0.0 was cut short after {} rows", cut)),
                  status == 1);
        EXPECT_THAT(readTextFile("arpsweep.ini").value_or(""),
                    HasSubstr(fmt::format("[10.0.0.0]\nTotal Devices={}\n", devices)));
    }
}

TEST_F(RealArpsweep, ASwitchWhoseTableOfSwitchesBreaksOffFailsTheRun) {
    setSetting(coreIni, "Hub Discovery", "Update Platform DB", "0");
    // The switch 10.0.1.250 is a neighbour on "lan"; its datagrams reach the relay, which is local, and pass
    // to an agent that knows three switches, until the walk of its table asks past the second row. The
    // router's address on "lan" comes first in its interface table, so that its ARP table is read for that
    // interface. (The same table read whole: ASwitchThatThePlatformRefusesFailsTheRun.)
    std::string configuration = "sysobjectid .1.3.6.1.4.1.32473.3.13";
    for (const uint8_t host : {250, 251, 252})
        configuration +=
            fmt::format("\noverride .1.3.6.1.4.1.32473.1.3.6.1.1.10.0.1.{0} octet_str 0x0a0001{0:02x}", host);
    const Snmpd switchAgent("127.0.0.6", configuration);
    ip({"link add lan type veth peer name far", "address add 10.0.1.1/24 dev lan", "link set lan up",
        "link set far up", "address add 10.0.1.250/32 dev lo",
        "neigh add 10.0.1.250 lladdr 0a:3c:7e:00:00:01 dev lan nud permanent"});
    const Snmpd router;
    {
        const DevDb db; // kardel waits for the switch as long as its record says.
        ASSERT_TRUE(vSetDevAttr(db, findOrAddDevice(db, address("10.0.1.250")), DA_TIMEOUT, uint16_t{1}));
    }
    CuttingRelay relay(address("10.0.1.250").ip(), address("127.0.0.6").ip(), 2, CuttingRelay::Silent,
                       "kxSwitchAddr");
    Process sweep(arpsweepCommand({"-n10.0.1.0", "-R127.0.0.2"}), {{"NORVESSA_HOME", home.path()}},
                  home.path());
    EXPECT_EQ(relay.serve(sweep), 1) << sweep.errors();
    const std::string unread = "The table of switches of switch 10.0.1.250 could not be read";
    EXPECT_THAT(log(), HasSubstr(unread + "\n"));
    EXPECT_THAT(sweep.errors(), HasSubstr(unread));
    const DevDb db;
    EXPECT_EQ(lGetDevRecByNetAddr(db, address("10.0.1.251")), 0)
        << "the switch's first row is not kept alone";
}

TEST_F(RealArpsweep, ASwitchThatThePlatformRefusesFailsTheRun) {
    setSetting(coreIni, "Hub Discovery", "Update Platform DB", "0"); // The switches' platform step is apart.
    setSetting(coreIni, "Hub Discovery", "Device TimeOut", "3");
    const LinkedNamespace node("lan", "hub");
    std::string configuration = "sysobjectid .1.3.6.1.4.1.32473.3.13";
    for (const uint8_t host : {250, 251})
        configuration +=
            fmt::format("\noverride .1.3.6.1.4.1.32473.1.3.6.1.1.10.0.1.{0} octet_str 0x0a0001{0:02x}", host);
    const auto agent = startHub(node, {"10.0.1.250"}, configuration);
    neighbours.insert(neighbours.begin(), {"address add 10.0.1.254/24 dev lan", "link set lan up"});
    ip(neighbours);
    const Snmpd router;
    const HeldDatabase platform("host.db");
    ASSERT_TRUE(platform.held());
    const Finished sweep = arpsweep({"-n10.0.1.0", "-R127.0.0.2"});
    EXPECT_EQ(sweep.status, 1) << sweep.errors;
    const DevDb db;
    for (const char* text : {"10.0.1.250", "10.0.1.251"}) {
        const std::string refused =
            fmt::format("Could not write the platform's object of the switch {}", text);
        EXPECT_THAT(log(), HasSubstr(refused + "\n"));
        EXPECT_THAT(sweep.errors, HasSubstr(refused));
        std::string kind;
        EXPECT_TRUE(vGetDevAttr(db, lGetDevRecByNetAddr(db, address(text)), DA_CLASS, kind));
        EXPECT_EQ(kind, "SWITCH") << text;
    }
}

TEST_F(RealArpsweep, EachAddressOfAHubKeepsItsRecordAndThePlatformAgrees) {
    setSetting(coreIni, "Hub Discovery", "Device TimeOut", "5"); // Every address answers.
    const LinkedNamespace hub("lan", "hub");
    std::vector<std::string> addresses;
    for (int host = 1; host <= 20; ++host)
        addresses.push_back(fmt::format("10.0.1.{}", host));
    const auto agent = startHub(hub, addresses);
    neighbours.insert(neighbours.begin(), {"address add 10.0.1.254/24 dev lan", "link set lan up"});
    ip(neighbours);
    const Snmpd router;
    std::vector<long long> changes;
    for (int round = 0; round < 2; ++round) {
        const Finished sweep = arpsweep({"-n10.0.1.0", "-R127.0.0.2"});
        EXPECT_EQ(sweep.status, 0) << sweep.errors;
        changes.push_back(countRows("devices.db", "changes"));
    }
    EXPECT_EQ(changes, std::vector<long long>(2, 20))
        << "each record is added once, and a second run changes nothing";
    EXPECT_THAT(log(), HasSubstr("20. Device Addr:10.0.1.20, Make:QNDX, Device:3012 , BOX"));
    std::vector<std::string> onPlatform;
    const auto objects = listHostObjects();
    for (const tagHXOBJECTREC& object : objects.value())
        onPlatform.push_back(object.address.text());
    EXPECT_EQ(stored(), addresses);
    EXPECT_EQ(onPlatform, addresses);
    const DevDb db;
    const MacAddress hubsMac{0x0A, 0x3C, 0x7E, 0, 0, 1};
    for (const std::string& text : addresses) {
        MacAddress mac;
        EXPECT_TRUE(vGetDevAttr(db, lGetDevRecByNetAddr(db, address(text)), DA_MACADDR, mac)) << text;
        EXPECT_EQ(mac, hubsMac) << text;
    }
    EXPECT_EQ(lGetDevRecByMac(db, hubsMac), lGetDevRecByNetAddr(db, address("10.0.1.1")));
}

}
}
