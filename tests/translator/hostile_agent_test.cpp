// The translator against an agent on loopback that answers as no agent should, in bytes written by hand.
#include "support/process.h"
#include "translator/query.h"
#include "translator/requests.h"

namespace norvessa::test {
namespace {

Bytes ber(uint8_t tag, ByteView content) {
    ByteWriter out;
    out.u8(tag);
    if (content.size() < 0x80)
        out.u8(static_cast<uint8_t>(content.size()));
    else
        out.u8(0x82).u16Be(static_cast<uint16_t>(content.size()));
    return out.bytes(content).take();
}

Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes berInteger(int64_t value) {
    Bytes bytes;
    do {
        bytes.insert(bytes.begin(), static_cast<uint8_t>(value));
        value >>= 8;
    } while (!((value == 0 && !(bytes.front() & 0x80)) || (value == -1 && (bytes.front() & 0x80))));
    return ber(0x02, bytes);
}

Bytes berOid(const Oid& name) {
    Bytes bytes{static_cast<uint8_t>(name.at(0) * 40 + name.at(1))};
    for (uint32_t sub : std::span(name).subspan(2)) {
        Bytes digits{static_cast<uint8_t>(sub & 0x7F)};
        for (sub >>= 7; sub != 0; sub >>= 7)
            digits.insert(digits.begin(), static_cast<uint8_t>(0x80 | (sub & 0x7F)));
        bytes.insert(bytes.end(), digits.begin(), digits.end());
    }
    return ber(0x06, bytes);
}

/// A version-1 message with one binding of each pair, the value given as its whole item.
Bytes message(uint8_t pduTag, int32_t requestId, const std::vector<std::pair<Oid, Bytes>>& bindings) {
    Bytes list;
    for (const auto& [name, value] : bindings) {
        const Bytes binding = ber(0x30, joined({berOid(name), value}));
        list.insert(list.end(), binding.begin(), binding.end());
    }
    const Bytes pdu =
        ber(pduTag, joined({berInteger(requestId), berInteger(0), berInteger(0), ber(0x30, list)}));
    return ber(0x30, joined({berInteger(0), ber(0x04, asBytes("tarmok")), pdu}));
}

constexpr uint8_t getResponse = 0xA2;

/// Listens on 127.0.0.2:161 and sends back what `answer` makes of each request.
class HostileAgent {
public:
    using Answer = std::function<std::vector<Bytes>(const SnmpMessage& request)>;

    explicit HostileAgent(Answer answer)
        : answer_(std::move(answer)), socket_(network().open({0x7F000002, SnmpPort}, error_)) {
        if (!socket_)
            throw std::system_error(error_, "agent");
        socket_->onReadable = [this] {
            while (socket_->readable())
                if (const auto datagram = socket_->receive(); const auto request = decodeSnmp(datagram->data))
                    for (const Bytes& packet : answer_(*request))
                        socket_->send(datagram->from, packet);
        };
    }

private:
    Answer answer_;
    std::error_code error_;
    std::unique_ptr<UdpSocket> socket_;
};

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
    const HostileAgent agent([&](const SnmpMessage& request) {
        std::vector<std::pair<Oid, Bytes>> bindings;
        for (const VarBind& asked : request.bindings) {
            // Row 2 is followed by row 2 for ever.
            const uint32_t row = asked.name < joinOid(column, {1}) ? 1 : 2;
            bindings.emplace_back(joinOid(column, {row}), ber(0x04, asBytes(row == 1 ? "first" : "second")));
        }
        return std::vector<Bytes>{message(getResponse, request.requestId, bindings)};
    });
    tagDEVACCESS device;
    device.address = target;
    device.timeoutSeconds = 5;
    device.community = community;
    SnmpQuery query;
    const QueryResult walked = query.walk(device, {"ifDescr"});
    EXPECT_EQ(walked.result, Result::Success);
    ASSERT_EQ(walked.rows.size(), 2u);
    EXPECT_EQ(walked.rows[0][0].text() + " " + walked.rows[1][0].text(), "first second");
}

TEST_F(Hostile, EveryPduThatIsNeitherAnAnswerNorATrapIsCounted) {
    const HostileAgent agent([&](const SnmpMessage& request) {
        const std::vector<std::pair<Oid, Bytes>> bindings{{request.bindings.at(0).name, berInteger(1)}};
        std::vector<Bytes> packets;
        // GetRequest, GetBulkRequest, InformRequest, SNMPv2-Trap and Report, then the answer.
        for (const uint8_t pdu : {0xA0, 0xA5, 0xA6, 0xA7, 0xA8, int{getResponse}})
            packets.push_back(message(pdu, request.requestId, bindings));
        return packets;
    });
    const uint32_t before = xltrCounters().foreignPackets;
    GlobalBlock block =
        makeRequest(TemplateBuilder(Operation::Get, 0).object(Scalar, {1, 3, 9}, Type::Integer, 0, 1), {}, 1);
    headerOf(block).timeoutMs = 5000;
    EXPECT_EQ(ask(block), Result::Success);
    EXPECT_EQ(xltrCounters().foreignPackets - before, 5u);
}

}
}
