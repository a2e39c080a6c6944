// Requests, rows, time-outs and traps, through the exports.
#include "probeapi/probe_fixture.h"
#include "services/attrmap/attrmap.h"

#include <fmt/format.h>

namespace norvessa::test {
namespace {

using simnet::oidOf;

struct Call {
    uint32_t key;
    uint16_t kind;
    std::string host;
    uint32_t timeStamp;
    bool done;
    uint32_t row;
    std::vector<std::string> values; ///< "attribute[instance]=value"
};
std::vector<Call> calls;
std::function<void()> duringCall;

std::string describe(const tagNVENTRY& entry) {
    const bool isNumber = entry.type == NV_INTEGER || entry.type == NV_COUNTER;
    const std::string value = entry.type == NV_NONE ? "-"
                              : isNumber            ? std::to_string(entry.value.number)
                                                    : std::string(+entry.value.text, entry.length);
    return fmt::format("{}[{}]={}", +entry.attribute, oidText({+entry.instance, entry.instanceCount}), value);
}

void record(const tagREQKEY* key, uint16_t kind, const tagNAMEVALUE* values, const tagPROBETARGET* target,
            uint32_t timeStamp, uint16_t done) {
    if (duringCall)
        duringCall();
    const tagNVENTRY& first = values->entries[0];
    Call call{key ? key->second : 0,
              kind,
              target->host,
              timeStamp,
              done != 0,
              first.instanceCount ? first.instance[0] : 0};
    std::ranges::transform(std::span(values->entries, values->count), std::back_inserter(call.values),
                           describe);
    calls.push_back(call);
}

class ProbeRequests : public ProbeTest {
protected:
    void SetUp() override {
        calls.clear();
        duringCall = nullptr;
    }

    /// The outcome of the one request that was started.
    static Call outcome(int started, Millis wait = 200ms) {
        EXPECT_EQ(started, 1);
        pump(wait);
        EXPECT_THAT(calls, SizeIs(1));
        return calls.empty() ? Call{} : std::exchange(calls, {}).front();
    }
    /// The SETs since the last call: the status that each wrote, or 0 for columns.
    std::vector<int> sets() {
        std::vector<int> statuses;
        for (const SnmpMessage& message : std::exchange(sent, {}))
            if (message.type == PduType::Set)
                statuses.push_back(message.bindings.size() == 1 ? message.bindings[0].value.number : 0);
        return statuses;
    }
    static tagNAMEVALUE statisticsRow(uint16_t interface, const uint32_t* index = nullptr) {
        tagNAMEVALUE columns{};
        uint16_t count = 0;
        EXPECT_EQ(_SNMP_INIT_STATIC_SET_DEFAULTS(&columns, "etherStatsTable", &count, interface), 1);
        columns.entries[0].instanceCount = index != nullptr;
        columns.entries[0].instance = index;
        return columns;
    }
    Millis timeToGiveUp() {
        const Millis start = now();
        const tagPROBETARGET silent = probeTarget("10.0.0.99");
        EXPECT_EQ(_SNMP_GET(record, &name, nullptr, &silent), 1);
        pumpUntil([] { return !calls.empty(); }, 1h); // Timers also fire from a message loop.
        EXPECT_FALSE(std::exchange(calls, {}).at(0).done);
        return now() - start;
    }

    const tagNAMEVALUE name = nameValues({{ATTR_sysName}});
};

TEST_F(ProbeRequests, GetCarriesTheProbesClockAndFillsTheCallersEntries) {
    _SNMP_INITILIZE();
    sleepFor(7s);
    device().set("1.3.6.1.2.1.16.7.2.1.9.70000=counter:4000000000 1.3.6.1.2.1.16.8.1.1.9.70000=integer:-1 "
                 "1.3.6.1.2.1.16.7.2.1.10.70000=integer:5");
    const uint32_t index = 70000;
    const auto names = nameValues({{ATTR_sysName},
                                   {ATTR_sysObjectID},
                                   {ATTR_channelMatches, 0, 0, {}, 1, &index},
                                   {ATTR_bufferControlMaxOctetsGranted, 0, 0, {}, 1, &index},
                                   {ATTR_channelDescription, 0, 0, {}, 1, &index}});
    tagREQKEY key;
    const Call call = outcome(_SNMP_GET(record, &names, &key, &target));
    EXPECT_THAT(call.values, ElementsAre("174[]=probe", "171[]=1.3.6.1.4.1.32473", "133[70000]=4000000000",
                                         "145[70000]=-1", "134[70000]=-"));
    EXPECT_EQ(std::tuple(+key.first, call.key, call.kind, call.timeStamp),
              std::tuple(2u, 2u, REQUEST_GET, 700u));
    EXPECT_EQ(sent.at(0).bindings.at(0).name, oidOf("sysUpTime.0"));

    const auto missing = nameValues({{ATTR_sysName}, {ATTR_sysServices}});
    const Call empty = outcome(_SNMP_GET(record, &missing, nullptr, &target));
    EXPECT_TRUE(empty.done);
    EXPECT_THAT(empty.values, ElementsAre("174[]=-", "176[]=-"));
}

TEST_F(ProbeRequests, GetNextTakesTheReturnedNamesAndLeavesItsScopeAtTheEnd) {
    _SNMP_INITILIZE();
    const auto names = nameValues({{ATTR_sysName}, {_FDT_NAME_TO_ID("etherStatsOwner")}});
    // The second time the names are known to the library, and must still part name and instance alike.
    for (int time = 0; time < 2; ++time)
        EXPECT_THAT(outcome(_SNMP_GETNEXT(record, &names, nullptr, &target)).values,
                    ElementsAre("175[]=cellar", "20[1]=monitor"));
    const auto last = nameValues({{ATTR_captureBufferPacketID}});
    EXPECT_THAT(outcome(_SNMP_GETNEXT(record, &last, nullptr, &target)).values, ElementsAre("171[]=-"));

    const struct {
        uint16_t mode;
        Oid returned, start;
        int out;
    } cases[] = {{0, {3, 5}, {3, 5}, 0}, {0, {3, 5}, {4, 1}, 1}, {0, {5, 2}, {4, 1}, 0},
                 {1, {5, 2}, {4, 1}, 1}, {0, {5, 0}, {4, 1}, 1}, {2, {3, 0}, {4, 1}, 0},
                 {2, {4}, {4, 1}, 1},    {1, {9}, {}, 0}};
    const auto at = [](const Oid& instance) {
        return nameValues({{1, 0, 0, {}, uint16_t(instance.size()), instance.data()}});
    };
    for (const auto& [mode, returned, start, out] : cases) {
        const tagNAMEVALUE a = at(returned), b = at(start);
        EXPECT_EQ(_SNMP_CHECK_IF_OUT_OF_SCOPE(mode, &a, &b), out) << mode << ' ' << oidText(returned);
    }
}

TEST_F(ProbeRequests, WhatDoesNotFitIsRefusedAndSendsNothing) {
    EXPECT_EQ(_SNMP_GET(record, &name, nullptr, &target), 0);
    EXPECT_EQ(_SETOWNER(std::string(64, 'x').c_str()), 0);
    EXPECT_EQ(_SETSNMPPARAMS("c", "o", "1", "1234567890123456"), 0);
    ASSERT_EQ(_SNMP_INITILIZE(), 1);
    EXPECT_EQ(_SNMP_OPEN_CONNECTION(), 0);

    tagNAMEVALUE tooMany = name;
    tooMany.count = 73;
    const Oid twenty(20, 1);
    const auto tooLong = nameValues({{ATTR_channelMatches, 0, 0, {}, 20, twenty.data()}});
    for (const tagNAMEVALUE& names : {tooMany, tooLong, nameValues({{999}})})
        EXPECT_EQ(_SNMP_GET(record, &names, nullptr, &target), 0);
    const tagPROBETARGET nowhere = probeTarget("nowhere");
    EXPECT_EQ(_SNMP_GET(record, &name, nullptr, &nowhere), 0);
    EXPECT_EQ(_SNMP_SET(record, &name, nullptr, &target), 0);
    EXPECT_EQ(_SNMP_UNSET(record, nullptr, &target, "logTable", 1), 0);
    pump(1min);
    EXPECT_THAT(sent, IsEmpty());
    EXPECT_THAT(calls, IsEmpty());

    Oid subIds(NV_MAX_SUBIDS);
    uint16_t count = 0;
    EXPECT_EQ(_SNMP2_STRING2OID("1.40000.4294967295", subIds.data(), &count), 1);
    EXPECT_EQ(oidText({subIds.data(), count}), "1.40000.4294967295");
    EXPECT_EQ(_SNMP2_STRING2OID(oidText(Oid(31, 1)).c_str(), subIds.data(), &count), 0);
}

TEST_F(ProbeRequests, WithADataRootTheParametersCountUntilTheOpen) {
    _SETOWNER("me");
    _SETTIMEOUT("70");
    _SNMP_INITILIZE();
    _SETOWNER("late");
    EXPECT_STREQ(statisticsRow(5).entries[0].value.text, "Melbry-me");
    EXPECT_STREQ(statisticsRow(5).entries[1].value.text, "1.3.6.1.2.1.2.2.1.1.1");
    EXPECT_EQ(_SNMP_SET_REQUEST_PARAM(2, 0), 0);
    EXPECT_EQ(timeToGiveUp(), 2s);
    EXPECT_EQ(_SNMP_SET_REQUEST_PARAM(-1, -1), 2);
    EXPECT_EQ(timeToGiveUp(), 3 * 70s);

    _SETSNMPPARAMS("other", "", "", "");
    timeToGiveUp();
    EXPECT_EQ(sent.back().community, "other");
}

TEST_F(ProbeRequests, WithoutADataRootTheInstallationsDefaultsHold) {
    ::unsetenv("RERUVARAZ");
    setSetting("nmcore.ini", "Norvessa", "ProbeCommunity", "local");
    _SETCOMMUNITY("ignored");
    _SNMP_INITILIZE();
    EXPECT_STREQ(statisticsRow(1).entries[0].value.text, "admin");
    EXPECT_EQ(timeToGiveUp(), 4 * 15s);
    EXPECT_EQ(sent.at(3).community, "local");
}

TEST_F(ProbeRequests, LateAnswersLengthenTheTimeOutOnceAndQuickOnesShortenIt) {
    _SETRETRIES("0");
    _SNMP_INITILIZE();
    device().delay = 4s;
    _SNMP_GET(nullptr, &name, nullptr, &target);
    _SNMP_GET(nullptr, &name, nullptr, &target);
    pump(5s);
    EXPECT_EQ(timeToGiveUp(), 6s);
    device().delay = 1s;
    outcome(_SNMP_GET(record, &name, nullptr, &target), 2s);
    EXPECT_EQ(timeToGiveUp(), 4s);
}

TEST_F(ProbeRequests, EverySessionIsReadAndEveryRetryKeepsItsKey) {
    _SNMP_INITILIZE();
    loses = [](const SnmpMessage& request) { return request.requestId <= 1101; };
    std::set<uint32_t> keys;
    for (int i = 0; i < 1100; ++i) {
        const std::string host = fmt::format("10.0.1.{}", i % 100 + 1);
        agents->add(address(host), "sysUpTime=1 sysName=" + host).readCommunity = "qxvet";
        const tagPROBETARGET other = probeTarget(host);
        tagREQKEY key;
        ASSERT_EQ(_SNMP_GET(record, &name, &key, &other), 1);
        keys.insert(+key.first);
    }
    pump(4s);
    for (const Call& call : calls) {
        EXPECT_THAT(call.values, ElementsAre("174[]=" + call.host));
        EXPECT_EQ(keys.erase(call.key), 1u);
    }
    EXPECT_THAT(keys, IsEmpty());
}

TEST_F(ProbeRequests, SetMakesARowOrLeavesNone) {
    _SNMP_INITILIZE();
    sleepFor(5s);
    const uint32_t taken = 2, free = 9;
    const tagNAMEVALUE any = statisticsRow(2), onTaken = statisticsRow(1, &taken),
                       onFree = statisticsRow(1, &free);
    const Call made = outcome(_SNMP_SET(record, &any, nullptr, &target));
    EXPECT_THAT(sets(), ElementsAre(2, 0, 1));
    ASSERT_TRUE(made.done && made.row <= 32767 && row(rmon::statistics, made.row).isValid());
    EXPECT_EQ(row(rmon::statistics, made.row)[rmon::StatsDataSource].oid.back(), 2u);
    EXPECT_NEAR(made.timeStamp, 500, 2);
    EXPECT_TRUE(outcome(_SNMP_UNSET(record, nullptr, &target, "etherStatsTable", made.row)).done);
    EXPECT_THAT(sets(), ElementsAre(4));

    EXPECT_TRUE(outcome(_SNMP_SET(record, &onTaken, nullptr, &target)).done);
    EXPECT_THAT(sets(), IsEmpty());
    EXPECT_EQ(outcome(_SNMP_SET(record, &onFree, nullptr, &target)).row, free);
    EXPECT_THAT(sets(), ElementsAre(2, 0, 1));
    EXPECT_FALSE(outcome(_SNMP_SET_UPDATE(record, &onFree, nullptr, &target)).done)
        << "a valid row's source is fixed";
    EXPECT_THAT(sets(), ElementsAre(0));

    refuseRequest(3, ErrorReadOnly);
    EXPECT_FALSE(outcome(_SNMP_SET(record, &any, nullptr, &target)).done);
    EXPECT_THAT(sets(), ElementsAre(2, 0, 4));
    device().onSet = [](auto&, auto&) { return ErrorBadValue; };
    EXPECT_FALSE(outcome(_SNMP_SET(record, &any, nullptr, &target)).done);
    EXPECT_THAT(sets(), ElementsAre(2, 2, 2));
    EXPECT_THAT(probe->rows(rmon::statistics), ElementsAre(1, 2, free));
}

TEST_F(ProbeRequests, ASetWhoseColumnsPassTheMessageLimitFailsAtOnceAndLeavesNoRow) {
    _SNMP_INITILIZE();
    // The status is checked and the row made in small messages; the columns would take one of over 4,096.
    const std::string data(1500, 'x');
    const decltype(tagNVENTRY::value) bytes{.bytes = reinterpret_cast<const uint8_t*>(data.data())};
    const tagNAMEVALUE columns = nameValues({{ATTR_filterPktData, NV_OCTETS, 1500, bytes},
                                             {ATTR_filterPktDataMask, NV_OCTETS, 1500, bytes},
                                             {ATTR_filterPktDataNotMask, NV_OCTETS, 1500, bytes}});
    EXPECT_FALSE(outcome(_SNMP_SET(record, &columns, nullptr, &target)).done) << "before any time-out";
    EXPECT_THAT(sets(), ElementsAre(2, 4));
    EXPECT_THAT(probe->rows(rmon::filters), IsEmpty());
}

TEST_F(ProbeRequests, ARetriedCreationKeepsItsIndexAndSurvivesALostCleanUp) {
    _SNMP_INITILIZE();
    loses = [lost = 0](const SnmpMessage& request) mutable {
        return request.type == PduType::Set && ++lost <= 2;
    };
    const tagNAMEVALUE columns = statisticsRow(1);
    const Call call = outcome(_SNMP_SET(record, &columns, nullptr, &target), 1min);
    EXPECT_EQ(call.row, sent.at(1).bindings[0].name.back());
    EXPECT_THAT(sets(), ElementsAre(2, 4, 2, 0, 1));
    EXPECT_TRUE(row(rmon::statistics, call.row).isValid());
}

TEST_F(ProbeRequests, SetExistingPrefersTheMonitorsRowThenANewOneThenAnothers) {
    _SNMP_INITILIZE();
    const tagNAMEVALUE columns = statisticsRow(2);
    const tagPROBETARGET second = probeTarget("10.0.0.2", 2);
    const auto find = [&] { return outcome(_SNMP_SET_EXISTING_ENTRY(record, &columns, nullptr, &second)); };
    EXPECT_EQ(find().row, 2u);
    EXPECT_THAT(sets(), IsEmpty());
    row(rmon::statistics, 2)[rmon::StatsOwner] = SnmpValue::text("someone");
    const uint32_t made = find().row;
    EXPECT_THAT(probe->rows(rmon::statistics), ElementsAre(1, 2, made));
    device().onSet = [](auto&, auto&) { return ErrorBadValue; };
    const Call fallBack = find();
    EXPECT_EQ(std::pair(fallBack.done, fallBack.row), std::pair(true, made));
    refuseRequest(1, ErrorGeneral);
    const Call failed = find();
    EXPECT_FALSE(failed.done);
    EXPECT_THAT(failed.values.at(0), testing::StartsWith("20[0]=")) << "entry 0 always has an instance";
}

TEST_F(ProbeRequests, OnlyAContinuousGetHearsOtherSendersAndItsCallbackMayStopIt) {
    _SNMP_INITILIZE();
    const auto answerFrom = [&](const char* host) {
        net->inject({{address(host).ip(), SnmpPort},
                     {net->workstation, 49152},
                     *encodeSnmp(*device().answer(sent.back()))});
        pump();
    };
    loses = [](auto&) { return true; };
    ASSERT_EQ(_SNMP_GET(record, &name, nullptr, &target), 1);
    answerFrom("10.0.0.7");
    EXPECT_THAT(calls, IsEmpty());
    _SNMP_DISABLE_ALL_PENDING_REQUESTS();

    EXPECT_EQ(_SNMP_STOP_CONTINUOUS_GET(), 0);
    ASSERT_EQ(_SNMP_CONTINUOUS_GET(record, &name, nullptr, &target), 1);
    EXPECT_EQ(_SNMP_CONTINUOUS_GET(record, &name, nullptr, &target), 0);
    pump(1min);
    answerFrom("10.0.0.7");
    duringCall = [] { EXPECT_EQ(_SNMP_STOP_CONTINUOUS_GET(), 1); };
    answerFrom("10.0.0.8");
    answerFrom("10.0.0.9");
    ASSERT_THAT(calls, SizeIs(2));
    EXPECT_EQ(calls[0].host + ' ' + calls[1].host, "10.0.0.7 10.0.0.8");
    EXPECT_THAT(sent, SizeIs(2));

    calls.clear();
    duringCall = nullptr;
    loses = nullptr;
    refuseRequest(1, ErrorGeneral);
    EXPECT_FALSE(outcome(_SNMP_CONTINUOUS_GET(record, &name, nullptr, &target)).done);
    EXPECT_EQ(_SNMP_STOP_CONTINUOUS_GET(), 0);
}

TEST_F(ProbeRequests, ACallbackMayCloseTheLibraryAndPendingRequestsThenStaySilent) {
    _SNMP_INITILIZE();
    duringCall = [] { _SNMP_CLOSE_CONNECTION(); };
    _SNMP_GET(record, &name, nullptr, &target);
    outcome(_SNMP_GET(record, &name, nullptr, &target), 1min);
    duringCall = [] { _SNMP_CLOSE_CONN(); };
    EXPECT_TRUE(outcome(_SNMP_GET(record, &name, nullptr, &target)).done);
    EXPECT_EQ(_SNMP_GET(record, &name, nullptr, &target), 0);
}

TEST_F(ProbeRequests, ATaskThatPumpsForEverIsUnwoundWhenTheDesktopEnds) {
    _SNMP_INITILIZE();
    startTask("pump", []() -> int {
        for (;;)
            _SNMP_WAIT_FOR_DATA();
    });
    probe.reset();
    agents.reset();
    finish();
    EXPECT_EQ(console->errors, "pump: did not end with the desktop\n");
}

TEST_F(ProbeRequests, TheWatcherReportsQuietOrGivesUp) {
    static std::vector<int> reports;
    const auto watcher = [](uint16_t allDone) { reports.push_back(allDone); };
    _SNMP_INITILIZE();
    EXPECT_EQ(_SNMP_CHECK_IF_REQUESTS_PENDING(watcher), 1);
    EXPECT_EQ(_SNMP_CHECK_IF_REQUESTS_PENDING(watcher), 0);
    pump(1100ms);
    _SNMP_CONTINUOUS_GET(nullptr, &name, nullptr, &target);
    EXPECT_EQ(_SNMP_CHECK_IF_REQUESTS_PENDING(watcher), 1);
    pump(6500ms);
    EXPECT_THAT(reports, ElementsAre(1));
    pump(1s);
    EXPECT_THAT(reports, ElementsAre(1, 0));
}

TEST_F(ProbeRequests, AWatcherMayOpenTheLibraryAndSetASuccessor) {
    static int reports;
    reports = 0;
    _SNMP_CHECK_IF_REQUESTS_PENDING([](uint16_t) {
        _SNMP_INITILIZE();
        EXPECT_EQ(_SNMP_CHECK_IF_REQUESTS_PENDING([](uint16_t) { ++reports; }), 1);
    });
    pump(1500ms);
    EXPECT_EQ(_SNMP_CHECK_IF_REQUESTS_PENDING(nullptr), 0);
    pump(1s);
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(_SNMP_CHECK_IF_REQUESTS_PENDING(nullptr), 1);
    pump(2s);
}

TEST_F(ProbeRequests, TheDiagnosticHookHearsATextOnceAndACodeEveryTime) {
    _SNMP_INITILIZE();
    ::setenv("NORVESSA_DEBUG", "1", 1);
    for (int i = 0; i < 2; ++i)
        _SNMP_UNSET(nullptr, nullptr, &target, "logTable", 1);
    Oid subIds(NV_MAX_SUBIDS);
    uint16_t count = 0;
    const std::string tooLong = "{}" + oidText(Oid(31, 1));
    _SNMP2_STRING2OID(tooLong.c_str(), subIds.data(), &count);
    ::unsetenv("NORVESSA_DEBUG");
    EXPECT_EQ(console->errors, "PROBELNK: Wrong attribute given, could not fetch group name\n"
                               "PROBELNK: error 90\nPROBELNK: error 90\n"
                               "PROBELNK:  field has too many id's in oid " +
                                   tooLong + "\n");
}

TEST_F(ProbeRequests, TrapsReachTheListenerOnlyWithTheRightCommunity) {
    _SNMP_INITILIZE();
    ASSERT_EQ(_SNMP_OPEN_REQUEST_FOR_TRAP_REPORTS(record), 1);
    EXPECT_EQ(_SNMP_OPEN_REQUEST_FOR_TRAP_REPORTS(record), 0);
    const auto send = [&](const char* community, int32_t generic, std::vector<VarBind> bindings) {
        const SnmpMessage trap{0,      community,  PduType::Trap, 0, 0,  0,
                               {1, 3}, 0x0A000009, generic,       2, 77, bindings};
        net->inject({{}, {net->workstation, SnmpTrapPort}, *encodeSnmp(trap)});
        return 1;
    };
    const VarBind named{oidOf("sysName.0"), SnmpValue::text("hub")};
    send("qxvex", 0, {});
    const Call cold = outcome(send("qxvet", 0, {{oidOf("sysDescr"), SnmpValue::text("box")}}));
    EXPECT_EQ(std::tuple(cold.kind, cold.host, cold.timeStamp), std::tuple(TRAP_COLD_START, "10.0.0.9", 77u));
    EXPECT_THAT(cold.values, ElementsAre("170[]=box"));
    EXPECT_THAT(
        outcome(send("qxvet", 3, {{oidOf("1.3.6.1.2.1.2.2.1.1.2"), SnmpValue::integer(2)}, named})).values,
        ElementsAre("174[]=hub"));
    const Call many = outcome(send("qxvet", 6, std::vector(80, named)));
    EXPECT_EQ(std::tuple(many.kind, many.values.size()), std::tuple(TRAP_ENTERPRISE_2, 72u));
    EXPECT_EQ(_SNMP_CHANGE_REQUEST_FOR_TRAP_REPORTS(nullptr), 0);
    send("qxvet", 1, {});
    pump();
    EXPECT_THAT(calls, IsEmpty());
}

}
}
