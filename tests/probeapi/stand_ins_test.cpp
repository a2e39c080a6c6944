// The attribute map and the simulated probe's own rules.
#include "probeapi/probe_fixture.h"
#include "services/attrmap/attrmap.h"

namespace norvessa::test {
namespace {

// Looks up MIB objects in the attribute map by dotted identifier and by name, then sends Set
// requests to the simulated probe. The probe test passes its messages straight to the device's
// answer call and looks at the row afterwards. The row's state carries over from one request to
// the next, so the steps form one sequence.
TEST(AttributeMap, FindsTheColumnAndTheInstanceOfAName) {
    // A plain text prefix would pick wrong columns here: after the entry, ".1.10" is column 1 with
    // instance 10, but ".10.1" is column 10 with instance 1. Column 40 must not match column 4, so
    // its instance is null rather than empty.
    const struct {
        const char *oid, *name, *instance;
    } cases[] = {{"1.3.6.1.2.1.1.3.0", "sysUpTime", ""},
                 {"1.3.6.1.2.1.16.1.1.1.1.10", "etherStatsIndex", ".10"},
                 {"1.3.6.1.2.1.16.1.1.1.10.1", "etherStatsOversizePkts", ".1"},
                 {"1.3.6.1.2.1.16.5.1.1.10.3", "hostTopNStatus", ".3"},
                 {"1.3.6.1.2.1.16.9.1.1.4.7", "eventCommunity", ".7"},
                 {"1.3.6.1.2.1.16.8.2.1.4.7.9", "captureBufferPacketData", ".7.9"},
                 {"1.3.6.1.2.1.16.8.2.1.40.7", "unknown", nullptr}};
    for (const auto& [oid, name, instance] : cases) {
        EXPECT_EQ(_FDT_OID_TO_ID(oid), _FDT_NAME_TO_ID(name)) << name;
        EXPECT_STREQ(_FDT_OID_TO_OIDINST(oid), instance);
    }
    EXPECT_STREQ(_FDT_ID_TO_TABLE_NAME(_FDT_NAME_TO_ID("hostTopNStatus")), "hostTopNControlTable");
}

using SimulatedProbe = ProbeTest;

TEST_F(SimulatedProbe, RowsFollowTheEntryStatusRules) {
    constexpr uint32_t status = 11, channel = rmon::FilterChannel;
    // Steps count from 0. Step 3 creates the row, so the identical request in step 4 is refused,
    // and the refusal leaves the row in place.
    const struct {
        std::vector<std::pair<uint32_t, int32_t>> cells;
        int32_t error;
        bool exists;
    } steps[] = {{{{channel, 1}}, ErrorNoSuchName, false},
                 {{{status, rmon::Valid}}, ErrorBadValue, false},
                 {{{status, rmon::CreateRequest}, {channel, 0}}, ErrorBadValue, false},
                 {{{status, rmon::CreateRequest}}, ErrorNone, true},
                 {{{status, rmon::CreateRequest}}, ErrorBadValue, true},
                 {{{status, rmon::Valid}}, ErrorBadValue, true},
                 {{{status, rmon::Valid}, {channel, 1}}, ErrorNone, true},
                 {{{channel, 2}}, ErrorBadValue, true},
                 {{{status, rmon::Invalid}}, ErrorNone, false}};
    for (const auto& step : steps) {
        SnmpMessage request{.community = device().writeCommunity, .type = PduType::Set};
        for (const auto& [column, value] : step.cells)
            request.bindings.push_back({row(rmon::filters, 7).name(column), SnmpValue::integer(value)});
        EXPECT_EQ(device().answer(request)->errorStatus, step.error) << "step " << &step - steps;
        EXPECT_EQ(row(rmon::filters, 7).exists(), step.exists) << "step " << &step - steps;
    }
}

}
}
