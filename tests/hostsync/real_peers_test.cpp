// The hostlink and host commands against the real snmpd.
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "services/devdb/unitrecs.h"
#include "services/hostrecs/hostrecs.h"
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

TEST_F(RealDesktopTest, AnImportedRepresentativeIsAnAdvancedNmmThatCanTakeOver) {
    ASSERT_TRUE(enterNetworkNamespace());
    setSetting(coreIni, "OV HX", "Poll Interval", "2");
    const std::string hub = "sysobjectid .1.3.6.1.4.1.32473.3.12";
    const Snmpd first("127.0.0.2", hub), second("127.0.0.3", hub);
    const Process::Environment environment{{"NORVESSA_HOME", home.path()}};
    const auto norvessa = [&](const std::string& words) {
        return run(splitWords(suiteCommand("norvessa") + " " + words), environment);
    };
    const std::string devices = home.path() / "devices.csv";
    ASSERT_TRUE(replaceHostFile(devices, "address,class,name,representative\n127.0.0.2,BOX,hq,yes\n"
                                         "127.0.0.3,BOX,annex,yes\n"));
    ASSERT_EQ(norvessa("devices import " + devices).status, 0);
    Process hostlink({suiteCommand("hostlink")}, environment);
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(home.path() / "host.db-wal"); }));

    EXPECT_EQ(norvessa("host add 127.0.0.2 BOX hq").status, 0);
    EXPECT_TRUE(eventually([&] {
        return testing::Value(
            norvessa("host list").output,
            testing::ContainsRegex("127.0.0.3 +BOX +annex +advanced 1.3.6.1.4.1.32473.3.12\n"));
    }));
    const auto representative = [] {
        tagHXQUEUEREC request;
        return HostDb().bReadHostQueue(address("127.0.0.0"), request) ? request.representative.text() : "";
    };
    ASSERT_TRUE(eventually([&] { return representative() == "127.0.0.2"; })) << representative();
    EXPECT_EQ(norvessa("host remove 127.0.0.2").status, 0);
    EXPECT_TRUE(eventually([&] { return representative() == "127.0.0.3"; })) << representative();
    EXPECT_EQ(readRepNmmList(DevDb())->size(), 1u);
    norvessa("stop");
    EXPECT_EQ(hostlink.wait(), 0) << hostlink.errors();
}

}
}
