// The translator against an agent on loopback that answers as no agent should, in bytes written by hand.
#include "support/hand_ber.h"
#include "support/process.h"
#include "translator/query.h"
#include "translator/requests.h"

namespace norvessa::test {
namespace {

class Hostile : public TranslatorTest {
protected:
    Hostile() : TranslatorTest(Backend::Real) {}
    void SetUp() override {
        ASSERT_TRUE(enterNetworkNamespace());
        ASSERT_EQ(iXltrStart({"Xltr"}), 0);
        target = address("127.0.0.2");
    }
};

TEST_F(Hostile, AnIntegerWiderThanItsFieldDoesNotFit) {
    const struct {
        Type type;
        uint8_t tag;
        const char* content;
        Result result;
        const char* field = "EEEEEEEE";
    } cases[] = {
        {Type::Counter, 0x41, "0100000000", Result::IntegerTooLarge},
        {Type::Counter, 0x41, "00FFFFFFFF", Result::Success, "FFFFFFFF"},
        {Type::Gauge, 0x42, "0000000005", Result::Success, "05000000"},
        {Type::TimeTicks, 0x43, "0100000000000000", Result::IntegerTooLarge},
        {Type::Counter, 0x41, "FF00000000", Result::IntegerTooLarge},
        {Type::Integer, 0x02, "0100000000", Result::IntegerTooLarge},
        {Type::Integer, 0x02, "0080000000", Result::IntegerTooLarge},
        {Type::Integer, 0x02, "FF7FFFFFFF", Result::IntegerTooLarge},
        {Type::Integer, 0x02, "80000000", Result::Success, "00000080"},
        {Type::Unsigned, 0x02, "00FFFFFFFF", Result::Success, "FFFFFFFF"},
    };
    const Oid column{1, 3, 9, 1};
    Bytes value;
    const HostileAgent agent([&](const SnmpMessage& request) {
        return std::vector<Bytes>{
            message(getResponse, request.requestId, {{request.bindings.at(0).name, value}})};
    });
    for (const auto& [type, tag, content, result, field] : cases) {
        SCOPED_TRACE(content);
        value = ber(tag, hex(content));
        GlobalBlock block = makeRequest(TemplateBuilder(Operation::Get, 0).object(Scalar, column, type, 0, 4),
                                        {}, 4, hex("EEEEEEEE"));
        headerOf(block).timeoutMs = 5000;
        EXPECT_EQ(ask(block), result);
        EXPECT_EQ(dataOf(block, 0, 4), hex(field));
    }

    // A GetNextRequest describes what came; a number that its field cannot hold gives the same code.
    value = ber(0x41, hex("0100000000"));
    const auto form = TemplateBuilder(Operation::GetNext, 80).object(Scalar, column, Type::Integer, 0, 4);
    GlobalBlock next = makeServiceRequest(inlineTemplateBit, form.bytes(), 0, 80);
    headerOf(next).timeoutMs = 5000;
    EXPECT_EQ(ask(next), Result::IntegerTooLarge);
    GlobalBlock(headerOf(next).valueBlock);
}

TEST_F(Hostile, AWalkEndsWhereTheAgentStopsMovingOn) {
    const Oid column{1, 3, 6, 1, 2, 1, 2, 2, 1, 2};
    bool echoes = false;
    const HostileAgent agent([&](const SnmpMessage& request) {
        HandBindings bindings;
        for (const VarBind& asked : request.bindings) {
            // Row 2 is followed by row 2 for ever; or each name is answered with itself.
            const uint32_t row = asked.name < joinOid(column, {1}) ? 1 : 2;
            bindings.emplace_back(echoes ? asked.name : joinOid(column, {row}),
                                  ber(0x04, asBytes(row == 1 ? "first" : "second")));
        }
        return std::vector<Bytes>{message(getResponse, request.requestId, bindings)};
    });
    tagDEVACCESS device;
    device.address = target;
    device.timeoutSeconds = 5;
    device.community = community;
    SnmpQuery query;
    const QueryResult walked = query.walk(device, {"ifDescr"});
    EXPECT_EQ(walked.result, Result::NotIncreasing) << "the rows after the repeat are not read";
    ASSERT_EQ(walked.rows.size(), 2u);
    EXPECT_EQ(walked.rows[0][0].text() + " " + walked.rows[1][0].text(), "first second");

    echoes = true; // The column's own name is no row of it.
    const QueryResult echoed = query.walk(device, {"ifDescr"});
    EXPECT_EQ(echoed.result, Result::Success);
    EXPECT_EQ(echoed.rows.size(), 0u);
}

TEST_F(Hostile, EveryPduThatIsNeitherAnAnswerNorATrapIsCounted) {
    const HostileAgent agent([&](const SnmpMessage& request) {
        const HandBindings bindings{{request.bindings.at(0).name, berInteger(1)}};
        std::vector<Bytes> packets;
        // GetRequest, GetBulkRequest, InformRequest, SNMPv2-Trap, Report and two tags that no version has,
        // then the answer.
        for (const uint8_t pdu : {0xA0, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xBF, int{getResponse}})
            packets.push_back(message(pdu, request.requestId, bindings));
        return packets;
    });
    const uint32_t before = xltrCounters().foreignPackets;
    GlobalBlock block =
        makeRequest(TemplateBuilder(Operation::Get, 0).object(Scalar, {1, 3, 9}, Type::Integer, 0, 1), {}, 1);
    headerOf(block).timeoutMs = 5000;
    EXPECT_EQ(ask(block), Result::Success);
    EXPECT_EQ(xltrCounters().foreignPackets - before, 7u);
}

TEST_F(Hostile, AMessageWhoseOwnNumbersAreWiderThan32BitsIsNoAnswer) {
    const HostileAgent agent([&](const SnmpMessage& request) {
        const Bytes bindings = berBindings({{request.bindings.at(0).name, berInteger(1)}});
        const auto answer = [&](int64_t version, int64_t requestId, int64_t errorStatus) {
            return berMessage("tarmok",
                              ber(getResponse, joined({berInteger(requestId), berInteger(errorStatus),
                                                       berInteger(0), bindings})),
                              version);
        };
        // Each would pass for the answer, with its number cut to 32 bits.
        constexpr int64_t wrap = int64_t{1} << 32;
        return std::vector<Bytes>{answer(wrap, request.requestId, 0), answer(0, wrap + request.requestId, 0),
                                  answer(0, request.requestId, wrap)};
    });
    GlobalBlock block =
        makeRequest(TemplateBuilder(Operation::Get, 0).object(Scalar, {1, 3, 9}, Type::Integer, 0, 1), {}, 1);
    headerOf(block).timeoutMs = 1000;
    EXPECT_EQ(ask(block), Result::TimedOut);
}

}
}
