// The C example, a plain program with no desktop and no home, against Net-SNMP's agent and trap sender.
#include "platform/text.h"
#include "support/fixture.h"
#include "support/snmp_peers.h"

namespace norvessa::test {
namespace {

using ProbeExample = RealDesktopTest;

TEST_F(ProbeExample, GetsTimesOutAndReceivesATrap) {
    ASSERT_TRUE(enterNetworkNamespace());
    const Snmpd snmpd("127.0.0.2", "sysName agent\nsysLocation cellar");
    Process example({buildPath("tests/bin/probelnk_example"), "tarmok", "127.0.0.2", "127.0.0.3"},
                    {{"RERUVARAZ", "."}, {"NORVESSA_HOME", home.path() / "none"}});
    ASSERT_TRUE(eventually([&] { return contains(example.output(), "listening"); }, 60s)) << example.errors();
    run({"snmptrap", "-v1", "-c", "tarmok", "127.0.0.1", "1.3.7", "127.0.0.7", "1", "0", "5",
         "1.3.6.1.2.1.1.4.0", "s", "me"});
    EXPECT_EQ(example.wait(), 0) << example.errors();
    EXPECT_EQ(example.output(), "127.0.0.2 get: attribute 174 is agent\n"
                                "127.0.0.2 getnext: attribute 175 is cellar\n"
                                "127.0.0.3 get: no answer\n"
                                "127.0.0.3 getnext: no answer\n"
                                "listening\n"
                                "127.0.0.7 trap: attribute 173 is me\n");
}

}
}
