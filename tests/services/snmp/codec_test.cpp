// SNMP messages against bytes written by hand.
#include "services/snmp/codec.h"
#include "support/fixture.h"
#include "support/hand_ber.h"

#include <fmt/format.h>

namespace norvessa::test {
namespace {

// Compares the SNMP codec with messages spelled out byte by byte, so that an error made alike in
// encoding and decoding cannot hide. Decoding is checked for unknown tags, oversized identifiers,
// odd lengths and truncation, encoding for requests, traps and the forms of a length. This sample
// answer serves both the test of a good message and the one that cuts it short.
const Bytes answer = hex("30 2D 020100 040163 A2 25 02020100 020100 020100 30 19"
                         "30 0C 06032B8100 4105 00FFFFFFFF  30 09 06022B01 4603 010203");

TEST(Codec, KeepsAMessageWithAValueOfUnknownTag) {
    const auto message = decodeSnmp(answer);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->requestId, 256);
    // In the first name 2B is 43, that is 1*40+3, and 81 00 is 1*128+0. The counter needs five
    // bytes, since without the leading 00 its top bit would make it negative. For the unknown tag
    // 46 just the tag is expected.
    EXPECT_EQ(message->bindings, (std::vector<VarBind>{{{1, 3, 128}, {SnmpTag::Counter, 0xFFFFFFFF}},
                                                       {{1, 3, 1}, {SnmpTag{0x46}}}}));
}

TEST(Codec, EncodesARequest) {
    // 128 is written as 00 80, because 80 alone would mean -128. A binding without a value is sent
    // as NULL, 05 00.
    EXPECT_EQ(encodeSnmp({.community = "c", .requestId = 128, .bindings = {{{1, 3, 6}}}}),
              hex("30 1C 020100 040163 A0 14 02020080 020100 020100 30 08 30 06 06022B06 0500"));
    // The first part of an identifier can be at most 2.
    EXPECT_FALSE(encodeSnmp({.bindings = {{{7, 3}}}}));
}

TEST(Codec, EncodesATrapAndLengthsOfOneTwoAndThreeBytes) {
    EXPECT_EQ(encodeSnmp({.community = "c",
                          .type = PduType::Trap,
                          .enterprise = {1, 3, 6},
                          .agentAddress = 0x7F000001,
                          .genericTrap = 6,
                          .specificTrap = -1,
                          .timeStamp = 300}),
              hex("30 1E 020100 040163 A4 16 06022B06 40047F000001 020106 0201FF 4302012C 3000"));
    const auto withText = [](size_t length) {
        return encodeSnmp({.community = "c",
                           .requestId = -2,
                           .errorStatus = 5,
                           .bindings = {{{1, 3}, SnmpValue::text(std::string(length, 'x'))}}});
    };
    const auto framed = [](std::string_view head, size_t length) {
        Bytes bytes = hex(head);
        bytes.insert(bytes.end(), length, 'x');
        return bytes;
    };
    // Lengths up to 127 fit in one byte. 200 needs the prefix 81 and one byte, C8; 300 needs 82
    // and two bytes, 01 2C. The enclosing lengths change form in the same way.
    EXPECT_EQ(withText(200),
              framed("30 81 E6 020100 040163 A0 81 DD 0201FE 020105 020100 30 81 D1 30 81 CE 06012B 04 81 C8",
                     200));
    EXPECT_EQ(withText(300), framed("30 82 01 4E 020100 040163 A0 82 01 44 0201FE 020105 020100 30 82 01 37"
                                    "30 82 01 33 06012B 04 82 01 2C",
                                    300));
    // 65507 bytes is the largest UDP payload over IPv4 (65535 less 20 and 8 of headers), so a text
    // of that size leaves no room for the message around it.
    EXPECT_FALSE(withText(65507));
}

/// A GetResponse with one binding: 1.3.6.1.4.1 and a sub-identifier encoded as given, with a NULL value.
Bytes answerFor(std::string_view lastSubIdentifier) {
    const Bytes name = joined({hex("2B 06 01 04 01"), hex(lastSubIdentifier)});
    return berMessage("c", ber(0xA2, joined({berInteger(1), berInteger(0), berInteger(0),
                                             ber(0x30, ber(0x30, joined({ber(0x06, name), hex("0500")})))})));
}

TEST(Codec, RefusesASubIdentifierThatDoesNotFit32BitsAtAnyLength) {
    const auto decoded = [](std::string_view last) { return decodeSnmp(answerFor(last)); };
    // Each byte carries seven bits, so in the first entry 0x10 is shifted by 28 and gives 2^32.
    // The last would come out as a harmless 99 even in a 64-bit sum, so the check must come before
    // bits are lost.
    for (const char* tooWide : {"9080808000", "A08080808000", "82808080808080808063"}) // 2^32, 2^40, 2^64+99
        EXPECT_FALSE(decoded(tooWide)) << tooWide;
    // The largest value that fits: 0x0F shifted by 28 plus 28 one bits is 2^32-1.
    const auto widest = decoded("8FFFFFFF7F");
    ASSERT_TRUE(widest);
    EXPECT_EQ(widest->bindings.at(0).name, (Oid{1, 3, 6, 1, 4, 1, 0xFFFFFFFF}));
}

TEST(Codec, AnEmptyIdentifierAndAShortAgentAddressAreEmpty) {
    const Bytes emptyValue = berMessage("c", ber(0xA2, joined({berInteger(1), berInteger(0), berInteger(0),
                                                               hex("30 07 30 05 06012B 0600")})));
    const auto value = decodeSnmp(emptyValue);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->bindings.at(0).value.tag, SnmpTag::ObjectId);
    EXPECT_EQ(value->bindings.at(0).value.oid, Oid()) << "not 0";

    for (const auto& [address, expected] : {std::pair("40037F0000", std::optional<Ipv4>()),
                                            {"40057F00000102", std::nullopt},
                                            {"40047F000001", 0x7F000001}}) {
        // Two hex digits make one byte, hence the halves. Without the address field the trap body
        // has 15 bytes and the whole message 23; the six bytes of "40047F000001" make them 21 and
        // 29.
        const auto trap = decodeSnmp(hex(fmt::format(
            "30 {:02X} 020100 040163 A4 {:02X} 06022B06 {} 020106 020101 430100 3000",
            23 + std::string_view(address).size() / 2, 15 + std::string_view(address).size() / 2, address)));
        // A wrong address length costs only the address; the rest of the trap must still decode.
        ASSERT_TRUE(trap) << address;
        EXPECT_EQ(trap->agentAddress, expected) << address;
    }
}

TEST(Codec, RefusesEveryTruncationInSilence) {
    testing::internal::CaptureStderr();
    // The sample has 47 bytes, so lengths 0 to 46 are tried and the full message is left out.
    for (size_t length = 0; length < answer.size(); ++length)
        EXPECT_FALSE(decodeSnmp(ByteView(answer).first(length))) << length;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}
}
