// The library against a probe on loopback that answers as no probe should, and senders of such traps: in
// bytes written by hand, and from snmptrap.
#include "platform/clock.h"
#include "probeapi/records.h"
#include "support/fixture.h"
#include "support/hand_ber.h"
#include "support/process.h"

#include <fmt/format.h>

namespace norvessa::test {
namespace {

using testing::ElementsAre;

constexpr int64_t wrap = int64_t{1} << 32;

std::vector<std::string> received;
uint32_t receivedTimeStamp = 0;

/// "attribute=type:value", "attribute=-" for none.
void listen(const tagREQKEY*, uint16_t, const tagNAMEVALUE* values, const tagPROBETARGET*, uint32_t timeStamp,
            uint16_t) {
    receivedTimeStamp = timeStamp;
    for (const tagNVENTRY& entry : std::span(values->entries, values->count)) {
        const bool isNumber = entry.type == NV_INTEGER || entry.type == NV_COUNTER;
        received.push_back(fmt::format(
            "{}={}", +entry.attribute,
            entry.type == NV_NONE ? "-"
            : isNumber            ? fmt::format("{}:{}", +entry.type, entry.value.number)
                       : fmt::format("{}:{}", +entry.type, std::string(entry.value.text, entry.length))));
    }
}

class HostileProbe : public RealDesktopTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(enterNetworkNamespace());
        ::setenv("RERUVARAZ", home.path().c_str(), 1);
        received.clear();
        ASSERT_EQ(_SNMP_INITILIZE(), 1);
    }
    void TearDown() override {
        _SNMP_CLOSE_CONN();
        RealDesktopTest::TearDown();
    }
    static void waitForCall() {
        for (const Millis end = now() + 5s; received.empty() && now() < end;)
            _SNMP_WAIT_FOR_DATA();
    }

    const tagPROBETARGET target = probeTarget("127.0.0.2");
};

TEST_F(HostileProbe, AnAnswerGivesOnlyValuesOfTheAttributesTypeThatItsFieldHolds) {
    const uint32_t row = 1;
    const struct {
        uint16_t attribute;
        Bytes value;
        std::string expected;
    } cases[] = {
        {ATTR_sysUpTime, berInteger(wrap, 0x43), "-"},
        {ATTR_sysUpTime, berInteger(wrap - 1, 0x43), "3:4294967295"},
        {ATTR_sysServices, berInteger(int64_t{1} << 31), "-"},
        {ATTR_sysServices, berInteger(INT32_MIN), "4:-2147483648"},
        {ATTR_sysServices, berInteger(5, 0x43), "-"},
        {ATTR_sysServices, berInteger(5, 0x41), "-"},
        {ATTR_channelMatches, berInteger(wrap, 0x41), "-"},
        {ATTR_channelMatches, berInteger(wrap - 1, 0x41), "3:4294967295"},
        {ATTR_channelMatches, berInteger(5, 0x42), "3:5"},
        {ATTR_channelMatches, berInteger(5), "-"},
        {ATTR_sysName, ber(0x40, Bytes{127, 0, 0, 1}), "-"},
        {ATTR_sysName, ber(0x04, asBytes("hub")), "2:hub"},
    };
    Bytes value;
    Bytes upTime;
    const HostileAgent agent([&](const SnmpMessage& request) {
        HandBindings bindings{{{1, 3, 6, 1, 2, 1, 1, 3, 0}, upTime}}; // sysUpTime.0, after a GET or a GETNEXT
        for (const VarBind& asked : std::span(request.bindings).subspan(1))
            bindings.emplace_back(asked.name, value);
        return std::vector<Bytes>{message(getResponse, request.requestId, bindings)};
    });
    for (const auto& one : cases) {
        const auto& [attribute, caseValue, expected] = one;
        SCOPED_TRACE(fmt::format("case {}", &one - cases));
        value = caseValue;
        upTime = berInteger(700, 0x43);
        const bool indexed = attribute == ATTR_channelMatches;
        const auto names = nameValues({{attribute, 0, 0, {}, indexed, indexed ? &row : nullptr}});
        received.clear();
        ASSERT_EQ(_SNMP_GET(listen, &names, nullptr, &target), 1);
        waitForCall();
        EXPECT_THAT(received, ElementsAre(fmt::format("{}={}", attribute, expected)));
        EXPECT_EQ(receivedTimeStamp, 700u);
    }

    // The probe's clock too, and a GETNEXT takes what came as a GET does.
    upTime = berInteger(wrap + 700, 0x43);
    value = berInteger(wrap + 5, 0x41);
    const auto start = nameValues({{ATTR_channelMatches}});
    received.clear();
    ASSERT_EQ(_SNMP_GETNEXT(listen, &start, nullptr, &target), 1);
    waitForCall();
    EXPECT_THAT(received, ElementsAre(fmt::format("{}=-", +ATTR_channelMatches)));
    EXPECT_EQ(receivedTimeStamp, 0u) << "estimated, since the probe's time was never fetched";
}

TEST_F(HostileProbe, ATrapGivesOnlyValuesThatItsFieldsHoldAndComesOnlyAsSnmpV1) {
    ASSERT_EQ(_SNMP_OPEN_REQUEST_FOR_TRAP_REPORTS(listen), 1);
    std::error_code error;
    const auto sender = network().open({0x7F000007, 0}, error);
    ASSERT_TRUE(sender);
    const auto send = [&](const Bytes& pdu, int64_t version = 0) {
        EXPECT_FALSE(sender->send({0x7F000001, SnmpTrapPort}, berMessage("qxvet", pdu, version)));
    };
    const Oid matches{1, 3, 6, 1, 2, 1, 16, 7, 2, 1, 9, 1};
    const Oid services{1, 3, 6, 1, 2, 1, 1, 7, 0};
    const std::string counter = fmt::format("{}=", +ATTR_channelMatches);
    const std::string integer = fmt::format("{}=", +ATTR_sysServices);
    send(trapPdu(6, 1, berInteger(9, 0x43),
                 {{matches, berInteger(wrap, 0x41)},
                  {matches, berInteger((int64_t{1} << 40) + 5, 0x41)},
                  {services, berInteger(INT32_MIN - int64_t{1})},
                  {services, berInteger(INT64_MAX)},
                  {matches, berInteger(wrap - 1, 0x41)},
                  {services, berInteger(-7)}}));
    waitForCall();
    EXPECT_THAT(received, ElementsAre(counter + "-", counter + "-", integer + "-", integer + "-",
                                      counter + "3:4294967295", integer + "4:-7"));
    EXPECT_EQ(receivedTimeStamp, 9u);

    // An SNMPv2c message, and a time stamp beyond 32 bits; then a good trap, which comes after them.
    received.clear();
    send(trapPdu(6, 1, berInteger(9, 0x43), {{services, berInteger(1)}}), 1);
    send(trapPdu(6, 1, berInteger(wrap + 9, 0x43), {{services, berInteger(2)}}));
    send(trapPdu(6, 1, berInteger(9, 0x43), {{services, berInteger(3)}}));
    waitForCall();
    EXPECT_THAT(received, ElementsAre(integer + "4:3"));
}

TEST_F(HostileProbe, AnIntegerBeyond32BitsFromSnmptrapHasNoValue) {
    ASSERT_EQ(_SNMP_OPEN_REQUEST_FOR_TRAP_REPORTS(listen), 1);
    // It sends 2147483648 in five bytes, as BER has it, where a 32-bit field would make it negative.
    ASSERT_EQ(run({"snmptrap", "-v1", "-c", "qxvet", "127.0.0.1", "1.3.7", "127.0.0.7", "6", "1", "0",
                   "1.3.6.1.2.1.1.7.0", "i", "2147483648", "1.3.6.1.2.1.1.7.0", "i", "-2147483648"})
                  .status,
              0);
    waitForCall();
    const std::string services = fmt::format("{}=", +ATTR_sysServices);
    EXPECT_THAT(received, ElementsAre(services + "-", services + "4:-2147483648"));
}

}
}
