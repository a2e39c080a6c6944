// The statmon command against the real snmpd and snmptrapd.
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "support/fixture.h"
#include "support/snmp_peers.h"

namespace norvessa::test {
namespace {

TEST_F(RealDesktopTest, StatmonFollowsARealAgentAndAnEchoDevice) {
    // This must come before the echo switch below, which is a setting of the network namespace;
    // otherwise the test would change it for the host.
    ASSERT_TRUE(enterNetworkNamespace());
    const auto answerEchoes = [](bool on) {
        return run({"sh", "-c",
                    std::string("echo ") + (on ? "0" : "1") + " > /proc/sys/net/ipv4/icmp_echo_ignore_all"})
                   .status == 0;
    };
    const Process::Environment environment{{"NORVESSA_HOME", home.path()}};
    setSetting(coreIni, "poller", "timer", "200");
    ASSERT_TRUE(
        replaceFile("in.csv", "address,poll_interval,poll_method\n127.0.0.2,10,snmp\n127.0.0.3,10,echo\n"));
    ASSERT_EQ(run({suiteCommand("norvessa"), "devices", "import", "in.csv"}, environment, home.path()).status,
              0);
    const Snmptrapd receiver;
    // The optional lets the agent be stopped with reset() and started again with emplace().
    std::optional<Snmpd> agent(std::in_place);
    Process statmon({suiteCommand("statmon")}, environment);

    const auto history = [&](const std::string& device) {
        std::string specifics;
        // Keeps the enterprise's own traps (generic type 6) for one device and joins their
        // specific numbers, which carry a leading dot. Up, down and up again reads .1.2.1.
        for (const std::string& line : receiver.traps())
            if (const auto words = splitWords(line);
                words[1] == ".1.3.6.1.4.1.32473" && words[2] == "6" && words[4] == device)
                specifics += words[3];
        return specifics;
    };
    const auto bothReach = [&](const std::string& expected) {
        // The whole history is compared, so a repeated or stray trap fails too. This runs in real
        // time with 10-second polls, hence the long limit.
        return eventually(
            [&] { return history("127.0.0.2") == expected && history("127.0.0.3") == expected; }, 90s);
    };
    ASSERT_TRUE(bothReach(".1")) << statmon.errors();
    agent.reset();
    ASSERT_TRUE(answerEchoes(false));
    ASSERT_TRUE(bothReach(".1.2"));
    agent.emplace();
    ASSERT_TRUE(answerEchoes(true));
    EXPECT_TRUE(bothReach(".1.2.1"));
    statmon.signal(SIGTERM);
    EXPECT_EQ(statmon.wait(), 0) << statmon.errors();
}

}
}
