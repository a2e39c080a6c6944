// Traps from Net-SNMP's trap sender, through the library's listener.
#include "platform/clock.h"
#include "probeapi/probelnk.h"
#include "support/fixture.h"
#include "support/process.h"

namespace norvessa::test {
namespace {

using testing::ElementsAre;

std::vector<std::string> received;

void listen(const tagREQKEY*, uint16_t, const tagNAMEVALUE* values, const tagPROBETARGET*, uint32_t,
            uint16_t) {
    for (const tagNVENTRY& entry : std::span(values->entries, values->count))
        received.push_back(std::to_string(entry.attribute) + "=" +
                           (entry.type == NV_TEXT ? std::string(entry.value.text, entry.length) : "-"));
}

TEST_F(RealDesktopTest, EveryKnownValueOfATrapLiesWithinItsCount) {
    ASSERT_TRUE(enterNetworkNamespace());
    ::setenv("RERUVARAZ", home.path().c_str(), 1);
    received.clear();
    ASSERT_EQ(_SNMP_INITILIZE(), 1);
    ASSERT_EQ(_SNMP_OPEN_REQUEST_FOR_TRAP_REPORTS(listen), 1);
    ASSERT_EQ(
        run({"snmptrap", "-v1", "-c", "qxvet", "127.0.0.1", "1.3.7", "127.0.0.7", "6", "1", "0",
             "1.3.6.1.4.1.99.1.0", "i", "5", "1.3.6.1.2.1.1.5.0", "s", "hub", "1.3.6.1.4.1.99.2.0", "i", "6"})
            .status,
        0);
    for (const Millis end = now() + 5s; received.empty() && now() < end;)
        _SNMP_WAIT_FOR_DATA();
    EXPECT_THAT(received, ElementsAre("0=-", std::to_string(ATTR_sysName) + "=hub"));
    _SNMP_CLOSE_CONN();
}

}
}
