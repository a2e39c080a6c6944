// The translator against Net-SNMP's agent, clients and trap receiver.
#include "platform/text.h"
#include "support/snmp_peers.h"
#include "translator/query.h"
#include "translator/requests.h"

namespace norvessa::test {
namespace {

using testing::ElementsAre;

class RealPeers : public TranslatorTest {
protected:
    RealPeers() : TranslatorTest(Backend::Real) {}
    void SetUp() override {
        ASSERT_TRUE(enterNetworkNamespace());
        target = address("127.0.0.2");
        device.address = target;
        device.timeoutSeconds = 10;
        device.community = community;
    }

    tagDEVACCESS device;
};

TEST_F(RealPeers, GetGetNextAndSetAgreeWithTheClients) {
    const Snmpd snmpd;
    SnmpQuery query;
    const QueryResult system = query.get(device, {"sysDescr", "sysObjectID"});
    ASSERT_TRUE(system.ok());
    EXPECT_THAT(snmpd.values("snmpget", "1.3.6.1.2.1.1.1.0"),
                ElementsAre('"' + system.rows[0][0].text() + '"'));
    EXPECT_THAT(snmpd.values("snmpget", "1.3.6.1.2.1.1.2.0"), ElementsAre('.' + system.rows[0][1].text()));

    community = "selvane";
    GlobalBlock set = buildRequest({"sysLocation"}, RequestSet, {.timeoutSeconds = 10});
    ASSERT_TRUE(setHpdValue(set.handle(), 0, SnmpValue::text("cellar")));
    EXPECT_EQ(ask(set), Result::Success);
    EXPECT_THAT(snmpd.values("snmpget", "1.3.6.1.2.1.1.6.0"), ElementsAre("\"cellar\""));

    const auto form =
        TemplateBuilder(Operation::GetNext, 80).object(Scalar, simnet::oidOf("sysName"), Type::Text, 0, 0);
    GlobalBlock next = makeServiceRequest(inlineTemplateBit, form.bytes(), 0, 80);
    headerOf(next).timeoutMs = 10000;
    EXPECT_EQ(ask(next), Result::Success);
    EXPECT_EQ(ByteReader(GlobalBlock(headerOf(next).valueBlock).lock().bytes(), 2).terminatedText(),
              "cellar");

    community = "wrong";
    EXPECT_EQ(ask(makeServiceRequest(ServiceStatus, {}, 80, 80)), Result::TimedOut);
    EXPECT_EQ(iXltrEcho(target), 0);
}

TEST_F(RealPeers, WalksAgreeWithSnmpwalk) {
    for (const char* extra : {"127.1.0.1/24", "127.2.0.1/24", "127.3.0.1/24"})
        ASSERT_EQ(run({"ip", "address", "add", extra, "dev", "lo"}).status, 0);
    const Snmpd snmpd;
    SnmpQuery query;
    std::vector<std::string> masks;
    for (const Row& row : query.walk(device, {"ipAddrTable"}).rows)
        masks.push_back(row[2].text());
    EXPECT_EQ(masks.size(), 4u);
    EXPECT_EQ(masks, snmpd.values("snmpwalk", "1.3.6.1.2.1.4.20.1.3"));

    const Bytes range =
        ByteWriter().seek(13).record(address("127.1.0.1")).record(address("127.2.255.255")).take();
    GlobalBlock block = makeServiceRequest(ServiceInterfaceTable, range, 6630, 1024 + 6630);
    headerOf(block).timeoutMs = 10000;
    EXPECT_EQ(ask(block), Result::Success);
    EXPECT_EQ(dataOf(block, 35, 2), hex("0200"));
    EXPECT_EQ(dataOf(block, 1024 + 26, 13), hex("017F020001000000000000 0100"));
}

TEST_F(RealPeers, ASentTrapIsReadBySnmptrapd) {
    const Snmptrapd receiver;
    ASSERT_EQ(iXltrStart({"Xltr"}), 0);
    tagXLTRTRAPHDR trap{59, address("127.0.0.7"), 6, 2};
    trap.community = "tarmok";
    const GlobalBlock description =
        GlobalBlock::copyOf(ByteWriter().record(trap).bytes(hex("0300 0100 0300 0700")).data());
    GlobalBlock block = makeRequest(
        TemplateBuilder(Operation::Trap, 0).object(Scalar, {1, 3, 9}, Type::Integer, 0, 1), {}, 1, hex("2A"));
    target = address("127.0.0.1");
    EXPECT_EQ(ask(block, WM_XLTR_TRAP_SENT), Result::NoPdu);
    headerOf(block).valueBlock = description.handle();
    EXPECT_EQ(ask(block, WM_XLTR_TRAP_SENT), Result::Success);
    eventually([&] { return !receiver.traps().empty(); });
    EXPECT_THAT(receiver.traps(), ElementsAre("TRAP .1.3.7 6 .2 127.0.0.7 .1.3.9.0 = INTEGER: 42"));
}

TEST_F(RealPeers, ATrapFromSnmptrapBecomesARecord) {
    ASSERT_EQ(iXltrStart({"Xltr", client.window, "", true}), 0);
    ASSERT_EQ(
        run({"snmptrap", "-v1", "-c", "hello", "127.0.0.1", "1.3.7", "127.0.0.7", "6", "9", "5"}).status, 0);
    const GlobalBlock record = reply(WM_XLTR_TRAP);
    EXPECT_EQ(dataOf(record, 0, 21), hex("3B00 017F000007000000000000 06000000 09000000"));
    EXPECT_EQ(dataOf(record, 25, 6), hex("68656C6C6F00"));
}

}
}
