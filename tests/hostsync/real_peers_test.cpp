// The hostlink and host commands against the real snmpd.
#include "platform/text.h"
#include "services/devdb/unitrecs.h"
#include "support/fixture.h"
#include "support/snmp_peers.h"

namespace norvessa::test {
namespace {

TEST_F(RealDesktopTest, ABoxServedBySnmpdBecomesAnOrdinaryDevice) {
    ASSERT_TRUE(enterNetworkNamespace());
    const Snmpd agent;
    const Process::Environment environment{{"NORVESSA_HOME", home.path()}};
    const auto norvessa = [&](const std::string& words) {
        return run(splitWords(suiteCommand("norvessa") + " " + words), environment);
    };
    Process hostlink({suiteCommand("hostlink")}, environment);
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(home.path() / "host.db-wal"); }));

    EXPECT_EQ(norvessa("host add 127.0.0.2 BOX lab").status, 0);
    ASSERT_TRUE(
        eventually([&] { return contains(norvessa("host list").output, "ordinary 1.3.6.1.4.1.8072"); }));
    EXPECT_THAT(norvessa("devices list").output, testing::HasSubstr("127.0.0.2,BOX,lab,,60,snmp,"));
    EXPECT_FALSE(readPollList(DevDb())->at(0).polling);
    EXPECT_EQ(norvessa("host remove 127.0.0.2").status, 0);
    EXPECT_TRUE(eventually([] { return readPollList(DevDb())->empty(); }));
    EXPECT_EQ(norvessa("host remove 127.0.0.2").status, 1);
    norvessa("stop");
    EXPECT_EQ(hostlink.wait(), 0) << hostlink.errors();
}

}
}
