// Input files, preferences, settings and the copying of records.
#include "discovery/scankit/blocks.h"
#include "discovery/scankit/scankit.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "services/devdb/unitgate.h"
#include "support/fixture.h"

namespace norvessa::test {
namespace {

using namespace scankit;
using namespace std::string_literals;
using testing::ElementsAre;
using testing::HasSubstr;

class ScankitFiles : public DesktopTest {
protected:
    static constexpr const char* file = "C:\\in.ini";
    static void write(const std::string& text) { ASSERT_TRUE(replaceFile(file, text)); }
    static std::string content() { return readTextFile(file).value_or(""); }

    /// The bytes of a returned block, which is freed.
    static std::string take(HGLOBAL block) { return std::string(asText(GlobalBlock(block).lock().bytes())); }

    uint16_t count = 0;
    HGLOBAL list = 0;
};

TEST_F(ScankitFiles, ReadersKeepOnlyValidEntriesWhateverTheCountSays) {
    write("[ipxdiscoverylist]\nTotalIPXSubnets = "
          "2000000000\nIPXSubnet1=A1:0\nIPXSubnet2=junk\nipxsubnet4=A4:0\n"
          "TotalIPXServers=3\nIPXServer1=" +
          std::string(49, 'x') +
          "\nIPXServer2=ONE\nIPXServer3=TWO\nIPXServer4=BEYOND\n"
          "[RangePingList]\nRangeCount=2\nRange1=10.0.0.9-10.0.0.1\nRange2=10.0.1.1\n[RtrDiscovery]"
          "\nTotalRouters=-2\n");
    ASSERT_EQ(IGETALLSEGMENTSFROMINPUTFILE(file, &count, &list), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(take(list), asText(hex("02 000000A1 000000000000 02 000000A4 000000000000")));
    ASSERT_EQ(IGETALLIPXSERVERSFROMINPUTFILE(file, &count, &list), 1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(take(list), "ONE\0TWO"s + std::string(2 * 49 - 7, '\0'));
    uint32_t total = 0;
    ASSERT_EQ(IGETRANGELISTFROMINPUTFILE(file, &list, &count, &total), 1);
    EXPECT_EQ(total, 10u);
    EXPECT_EQ(take(list).size(), 44u);
    EXPECT_EQ(IGETALLROUTERSFROMINPUTFILE(file, &count, &list), 1);
    EXPECT_EQ(list, 0);
    EXPECT_EQ(IGETALLROUTERSFROMINPUTFILE(nullptr, &count, &list), -1003);
}

TEST_F(ScankitFiles, WritingOneListLeavesTheRestAndEveryComment) {
    const std::string before = "; Top\n\n[IPXDiscoveryList]\nTotalIPXSubnets=3\n\n; "
                               "First\nIPXSubnet1=A1:0\n\n; Second\nIPXSubnet2=A2:0\n"
                               "IPXSubnet=old\nIPXSubnets=stays\n\n; Last\nIPXSubnet3=A3:0\n\n; "
                               "Other\n[Other]\nIPXSubnet2=mine\n; End\n";
    write(before);
    const GlobalBlock one = GlobalBlock::copyOf(bytesOf(address("B1:0")));
    ASSERT_EQ(IUPDATEINPUTFILESEGMENTS(file, 1, one.handle(), ListReplace), 1);
    EXPECT_THAT(splitWords(content(), "\n"),
                ElementsAre("; Top", "[IPXDiscoveryList]", "TotalIPXSubnets=1", "; First",
                            "IPXSubnet1=000000B1:000000000000", "; Second", "IPXSubnets=stays", "; Last",
                            "; Other", "[Other]", "IPXSubnet2=mine", "; End"));
    ASSERT_EQ(UIDELETEALLENTRIES(file, "IPXDiscoveryList", "IPXSubnet%-d"), 1);
    EXPECT_THAT(IniFile(file).keys("IPXDiscoveryList"), ElementsAre("TotalIPXSubnets", "IPXSubnets"));
}

TEST_F(ScankitFiles, AppendingDropsRepeatsOnlyOfServersAndRouters) {
    write("[IPXDiscoveryList]\nTotalIPXServers=1\nIPXServer1=MAIN\nTotalIPXObjectTypes=1\nIPXObjectType1="
          "MAIN\n");
    const GlobalBlock names = GlobalBlock::copyOf(asBytes("main\0NEW\0"s));
    EXPECT_EQ(IUPDATEINPUTFILESERVERS(file, 2, names.handle(), ListAppend), 1);
    EXPECT_EQ(IUPDATEINPUTFILEBINDARYLIST(file, 2, names.handle(), ListAppend), 1);
    const GlobalBlock range = GlobalBlock::copyOf(hex("01 0A000001 000000000000 01 0A000009 000000000000"));
    EXPECT_EQ(IUPDATEINPUTFILERANGEPING(file, 1, range.handle(), ListAppend), 1);
    EXPECT_EQ(IUPDATEINPUTFILEROUTERS(file, 1, range.handle(), ListAppend), 1);
    EXPECT_EQ(IUPDATEINPUTFILEROUTERS(file, 2, range.handle(), ListAppend), 1);
    for (const char* line :
         {"TotalIPXServers=2\n", "IPXServer2=NEW\n", "TotalIPXObjectTypes=3\n", "Range1=10.0.0.1-10.0.0.9\n",
          "TotalRouters=2\nRouter1=10.0.0.1\nRouter2=10.0.0.9\n"})
        EXPECT_THAT(content(), HasSubstr(line));
}

TEST_F(ScankitFiles, AWriterThatFailsSaysSoAndLeavesTheFile) {
    const std::string before = "[RtrDiscovery]\nTotalRouters=1\nRouter1=10.0.0.1\n";
    write(before);
    const GlobalBlock one = GlobalBlock::copyOf(bytesOf(address("10.0.0.2")));
    EXPECT_EQ(IUPDATEINPUTFILEROUTERS(file, 1, one.handle(), 3), -1003);
    EXPECT_EQ(IUPDATEINPUTFILEROUTERS(file, 2, one.handle(), ListReplace), -1002);
    EXPECT_EQ(UIUPDATEMACADDRS(file, 2, one.handle()), 0);
    EXPECT_EQ(UIUPDATEMEDIATYPEFLAGS(file, 1, 2, 2038), 0);
    EXPECT_EQ(content(), before);
    EXPECT_EQ(IUPDATEINPUTFILEROUTERS("C:\\no\\folder.ini", 1, one.handle(), ListReplace), -1003);
    EXPECT_EQ(UISETTOPOLOGYFLAG("C:\\no\\folder.ini", 1, 2004), 0);
}

TEST_F(ScankitFiles, APreferenceSectionBecomesOneBlock) {
    write("[Mine]\nTotalMacs=3\nMac1=\nMac2=0A3C7E\nMac3=1234567\nQNDXDevList=A,, B," + std::string(21, 'x') +
          "\nUpdateInputFile=7\nUpdateDatabase=7\nDiscoverRmonAgent=2\nSubTypeFunctionality=-1\nQNDXExclude="
          "0123456789012345678\n");
    ASSERT_EQ(IGETIPXPREFERENCES(file, &list, "Mine"), 1);
    const std::string block = take(list);
    ByteReader prefs(asBytes(block));
    EXPECT_EQ(toBytes(prefs.bytes(10)), hex("0100 0000 0200 0000 0000"));
    EXPECT_EQ(take(prefs.u16()), "0A3C7E\0"s);
    prefs.skip(2);
    EXPECT_EQ(take(prefs.u16()).substr(0, 5), "A\0 B\0"s);
    EXPECT_EQ(toBytes(prefs.bytes(18)), hex("0000 0000 0000 0100 0700 0000 0000 0000 0000"));
    EXPECT_EQ(prefs.text(20), "012345678901234567");
    EXPECT_EQ(toBytes(prefs.rest()), hex("0000 0000 0100 FFFF0000"));

    ASSERT_EQ(IGETRANGEPREFERENCES(file, &list, nullptr), 1);
    EXPECT_EQ(take(list), std::string(64, '\0'));
    EXPECT_EQ(IGETPREFUPDATEDBFLAG(file, 2038, &count, nullptr), 0);
    EXPECT_EQ(IGETPREFDETHOSTNAMEFLAG(file, 2038, &count, nullptr), 1);
}

TEST_F(ScankitFiles, ATimeOfDayWinsOverAnInterval) {
    const auto schedule = [] {
        std::array<int16_t, 3> read{};
        EXPECT_EQ(UIGETSCHEDULERDATA(&read[0], &read[1], &read[2]), 1);
        return read;
    };
    ASSERT_EQ(UIUPDATESCHEDULERDATA(15, -1, -1), 1);
    const std::pair<const char*, std::array<int16_t, 3>> cases[] = {{"7:05", {-1, 7, 5}},
                                                                    {"24:00", {-1, 24, 0}},
                                                                    {"25:00", {15, -1, -1}},
                                                                    {"7", {15, -1, -1}},
                                                                    {nullptr, {15, -1, -1}}};
    for (const auto& [at, expected] : cases) {
        ASSERT_EQ(UIUPDATEINIFILESTR(2023, 2025, at), 1);
        EXPECT_EQ(schedule(), expected);
    }
    ASSERT_EQ(UIUPDATESCHEDULERDATA(15, 8, 30), 1);
    EXPECT_THAT(readTextFile("DISCOVER.INI").value_or(""), testing::EndsWith("[Scheduler]\nAt=08:30\n"));
    EXPECT_EQ(UIUPDATEINIFILESTR(2023, 2029, "no such key"), 0);
}

TEST_F(ScankitFiles, SuiteSettingsAndCommunitiesFallBackToTheirDefaults) {
    for (const auto& [stored, read] : {std::pair{16, 16}, {17, 4}, {-1, 4}}) {
        EXPECT_TRUE(IUPDATEHOPCOUNT(stored) && IGETHOPCOUNT(&count));
        EXPECT_EQ(count, read);
    }
    const tagNETADDR router = address("10.0.0.1");
    tagNETADDR read;
    EXPECT_EQ(UIGETDEFAULTROUTER(&read), 0);
    EXPECT_TRUE(IUPDATEDEFAULTROUTER(&router) && UIGETDEFAULTROUTER(&read) && read == router);

    const DevDb db;
    char text[30];
    const auto community = [&] {
        return UIGETCOMMSTR(db, &router, 1, text, sizeof text) ? std::string(text) : "failed";
    };
    setSetting(coreIni, "Norvessa", "ReadCommunity", "default");
    EXPECT_EQ(community(), "default");
    EXPECT_EQ(UIUPDATECOMMSTR(db, &router, "stored"), 1);
    EXPECT_EQ(community(), "stored");
    setSetting("comstr.ini", "Strings", "DefaultRouterReadCommStr", "router");
    EXPECT_EQ(community(), "router");
    EXPECT_EQ(UIGETCOMMSTR(db, &router, 0, text, 6), 0);
}

TEST_F(ScankitFiles, CopiesSkipFreeSlotsAndOwnTheirNestedRecords) {
    const GlobalBlock nested = GlobalBlock::allocate(2 * 129);
    const tagDISCDEVICE records[] = {{address("A:1")},
                                     {.address = address("A:2"), .nestedCount = 2, .nested = nested.handle()},
                                     {},
                                     {.address = address("A:4"), .nestedCount = 2}};
    const GlobalBlock source = blockOf<tagDISCDEVICE>(records);
    EXPECT_EQ(UICOPYOVERFLOWDEVICES(source.handle(), 4, 4, &list, &count), 0);
    EXPECT_EQ(UICOPYDISCDEVICEHANDLEDATA(&list, &count, source.handle(), 5), 0);

    ASSERT_EQ(UICOPYOVERFLOWDEVICES(source.handle(), 4, 1, &list, &count), 1);
    ASSERT_EQ(count, 2);
    const auto copies = *recordsIn<tagDISCDEVICE>(GlobalBlock(list).handle(), count);
    EXPECT_NE(copies[0].nested, nested.handle());
    EXPECT_EQ(take(copies[0].nested).size(), 2u * 129);
    EXPECT_EQ(copies[1].address, address("A:4"));
    EXPECT_EQ(copies[1].nestedCount, 0);
}

}
}
