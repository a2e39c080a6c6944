// SNMP messages against bytes written by hand.
#include "services/snmp/codec.h"
#include "support/fixture.h"

namespace norvessa::test {
namespace {

const Bytes answer = hex("30 2D 020100 040163 A2 25 02020100 020100 020100 30 19"
                         "30 0C 06032B8100 4105 00FFFFFFFF  30 09 06022B01 4603 010203");

TEST(Codec, KeepsAMessageWithAValueOfUnknownTag) {
    const auto message = decodeSnmp(answer);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->requestId, 256);
    EXPECT_EQ(message->bindings, (std::vector<VarBind>{{{1, 3, 128}, {SnmpTag::Counter, 0xFFFFFFFF}},
                                                       {{1, 3, 1}, {SnmpTag{0x46}}}}));
}

TEST(Codec, EncodesARequest) {
    EXPECT_EQ(encodeSnmp({.community = "c", .requestId = 128, .bindings = {{{1, 3, 6}}}}),
              hex("30 1C 020100 040163 A0 14 02020080 020100 020100 30 08 30 06 06022B06 0500"));
    EXPECT_FALSE(encodeSnmp({.bindings = {{{7, 3}}}}));
}

TEST(Codec, RefusesEveryTruncationInSilence) {
    testing::internal::CaptureStderr();
    for (size_t length = 0; length < answer.size(); ++length)
        EXPECT_FALSE(decodeSnmp(ByteView(answer).first(length))) << length;
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}
}
