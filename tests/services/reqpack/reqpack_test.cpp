// Requests built from the MIB data, through the translator to a simulated device and back.
#include "platform/shipped.h"
#include "platform/text.h"
#include "translator/query.h"
#include "translator/requests.h"

#include <fmt/format.h>

namespace norvessa::test {
namespace {

using Reqpack = Translator;

// Builds requests from MIB object names, sends them through the translator to a simulated agent
// and decodes what comes back. The usual path is object list, object block, request block, ask,
// decode. The tests cover block lifetimes, the request kinds for single values, tables and ranges,
// walks over many rows, and the shipped MIB data.
TEST_F(Reqpack, ObjectsServeManyRequestsAndACopyOwnsNothing) {
    HGLOBAL list = 0;
    // One unknown name fails the whole list, even though the other name is good.
    EXPECT_NE(iGetMibObjectList("sysObjectID\nnoSuchThing", list), 0);
    ASSERT_EQ(iGetMibObjectList("sysObjectID", list), 0);
    GlobalBlock objects(hBuildHpdObjects(GlobalBlock(list).handle(), RequestGet));
    // Freeing a request must not take the shared object block with it, because the next request is
    // built from the same block.
    vFreeHpd(hBuildHpd(objects.handle(), 0, {}));
    const GlobalBlock request(hBuildHpd(objects.handle(), 0, {.timeoutSeconds = 70}));
    // The object block is released before the request is used, so from here on the request must
    // manage without this handle.
    objects = GlobalBlock();
    // 70 seconds are 70000 ms, more than the 16-bit maximum, so the value stops at 65535 instead
    // of wrapping to 4464.
    EXPECT_EQ(headerOf(request).timeoutMs, 65535);
    EXPECT_EQ(iGetHpdKind(headerOf(request).ownTemplate), RequestGet);
    // Each round sends and then drops a copy. The second round would fail if dropping the first
    // copy had freed something that the original request still needs.
    for (int round = 0; round < 2; ++round) {
        GlobalBlock copy = GlobalBlock::copyOf(request.lock().bytes());
        SnmpValue value;
        EXPECT_EQ(ask(copy), Result::Success);
        EXPECT_EQ(iDecodeHpdVarbind(copy.handle(), value), 0);
        EXPECT_EQ(oidText(value.oid), "1.3.6.1.4.1.32473.3.4");
    }
}

TEST_F(Reqpack, TablesRangesAndInstances) {
    agent.set("@1.10.0.0.1 ipNetToMediaIfIndex=1 ipNetToMediaNetAddress=10.0.0.1\n"
              "@2.10.0.0.2 ipNetToMediaIfIndex=2 ipNetToMediaNetAddress=10.0.0.2\n"
              "@3.10.0.0.3 ipNetToMediaIfIndex=3 ipNetToMediaNetAddress=10.0.0.3\n"
              "@2 ifOperStatus=down ifPhysAddress=0A3C7E010203 sysUpTime.0=9000100");
    const std::vector<std::string> columns{"ipNetToMediaIfIndex", "ipNetToMediaNetAddress"};
    const auto texts = [&](GlobalBlock block) {
        EXPECT_EQ(ask(block), Result::Success);
        std::string all;
        const std::vector<Row> rows = decodeRows(block.handle()).value();
        for (const Row& row : rows)
            for (const Cell& cell : row)
                all += cell.text() + ";";
        return all;
    };
    EXPECT_EQ(texts(buildRequest(columns, RequestTable, {})), "1;10.0.0.1;2;10.0.0.2;3;10.0.0.3;");
    // The range is given by the start of the instance: 2 selects the row 2.10.0.0.2 and the walk
    // ends before 3.10.0.0.3.
    EXPECT_EQ(texts(buildRequest(columns, RequestRange, {}, {2})), "2;10.0.0.2;");
    // Instance 2 applies to the two table columns, while sysUpTime is still read from its instance
    // 0. Its 9000100 hundredths are 90001 seconds, or one day, one hour and one second.
    EXPECT_EQ(texts(buildRequest({"ifOperStatus", "sysUpTime", "ifPhysAddress"}, RequestGet, {}, {2})),
              "down;1 days, 01:00:01;0A3C7E010203;");

    GlobalBlock table = buildRequest(columns, RequestTable, {});
    ask(table);
    // These read the raw blocks: the first count equals the three rows received, the second the
    // two columns asked for.
    EXPECT_EQ(ByteReader(table.lock().bytes(), 124 + headerOf(table).inputSize).u16(), 3);
    EXPECT_EQ(ByteReader(Locked(headerOf(table).objects).bytes(), 44).u16(), 2);
}

TEST_F(Reqpack, AQueryWalksATableThatOutgrowsOneBlock) {
    for (int row = 1; row <= 600; ++row)
        agent.set(fmt::format("ifDescr.{0}=port{0}", row));
    const QueryResult table = SnmpQuery().walk({target, 1, FixedText<52>() = community}, {"ifDescr"});
    EXPECT_TRUE(table.ok());
    ASSERT_EQ(table.rows.size(), 600u);
    // Rows must arrive in numeric order; sorted as text, the last one would be port99.
    EXPECT_EQ(table.rows.back()[0].text(), "port600");
}

TEST(MibData, EveryGroupNamesKnownObjects) {
    // Files with another ending count as empty and give no lines. The second word of a line is
    // looked up only after the line is known to start with "group ".
    for (const ShippedFile& file : shippedFilesIn("mib/"))
        for (const std::string& line : dataLines(file.name.ends_with(".mib") ? file.content : ""))
            EXPECT_TRUE(!line.starts_with("group ") || !findMibObjects({splitWords(line)[1]}).empty())
                << line;
}

}
}
