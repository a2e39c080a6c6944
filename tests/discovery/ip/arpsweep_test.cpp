// ARPSWEEP with its companions.
#include "discovery/ip/discovery_fixture.h"
#include "services/hostrecs/hostrecs.h"
#include "simnet/flat_network.h"
#include "simnet/router.h"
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
    EXPECT_EQ(runProgram("arpsweep -flist -g0"), 0);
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
    for (int round = 0; round < 20; ++round)
        ASSERT_EQ(runProgram("arpsweep -n10.0.1.0 -R10.9.9.9 -g0") + runProgram("nodescan -g0"), 0);
}

TEST_F(Arpsweep, ARunThatEndsOnAnErrorBoxFails) {
    ASSERT_TRUE(replaceFile("list", "[Routers]\nTotal Routers=1\nRouter1=10.9.9.9\n"));
    for (const auto& [line, code] : {std::pair("arpsweep -n1:1 -g0", "IPARPSWEEP-001"),
                                     {"arpsweep -flist -g0", "IPARPSWEEP-006"},
                                     {"arpsweep -n10.0.1.0", "IPARPSWEEP-005"},
                                     {"nodescan", "Please run IP Discovery First."}}) {
        boxes->shown.clear();
        EXPECT_EQ(runProgram(line), 1) << line;
        EXPECT_THAT(boxes->texts(), ElementsAre(HasSubstr(code)));
    }
}

TEST_F(RealDesktopTest, ArpsweepFindsTheNeighboursOfARealRouter) {
    ASSERT_TRUE(enterNetworkNamespace());
    for (const char* command :
         {"link add lan type veth peer name far", "address add 127.9.0.254/24 dev lan", "link set lan up",
          "link set far up", "neigh add 127.9.0.1 lladdr 0a:3c:7e:00:00:01 dev lan",
          "neigh add 127.9.0.2 lladdr 02:00:00:00:00:02 dev lan",
          "neigh add 127.9.0.3 lladdr 0a:3c:7e:00:00:03 dev lan"}) {
        const Finished result = run(splitWords(std::string("ip ") + command));
        ASSERT_EQ(result.status, 0) << command << ": " << result.errors;
    }
    setSetting(coreIni, "Hub Discovery", "Device TimeOut", "1");
    const Snmpd router;
    const Finished sweep = run({suiteCommand("arpsweep"), "-n127.9.0.0", "-R127.0.0.2", "-g0"},
                               {{"NORVESSA_HOME", home.path()}}, home.path());
    EXPECT_EQ(sweep.status, 0) << sweep.errors;
    EXPECT_EQ(readTextFile("arpsweep.ini"),
              "[127.9.0.0]\nTotal Devices=2\nDevice1=127.9.0.1\nDevice2=127.9.0.3\n\n\n");
    EXPECT_TRUE(bFindDevByMac(DevDb(), {0x0A, 0x3C, 0x7E, 0, 0, 3}));
}

}
}
