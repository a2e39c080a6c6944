// A chain of GETNEXTs against snmpd beside snmpwalk, and the cost of a request as more are outstanding.
#include "probeapi/records.h"
#include "simnet/agents.h"
#include "support/snmp_peers.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/wait.h>

namespace norvessa::test {
namespace {

constexpr uint32_t rows = 2000;
constexpr std::string_view matchesColumn = "1.3.6.1.2.1.16.7.2.1.9";

int answers;
uint32_t lastRow;

void onAnswer(const tagREQKEY*, uint16_t, const tagNAMEVALUE* values, const tagPROBETARGET*, uint32_t,
              uint16_t done) {
    if (!done || values->entries[0].type == NV_NONE)
        std::abort();
    lastRow = values->entries[0].instanceCount > 0 ? values->entries[0].instance[0] : 0;
    ++answers;
}

void reportEach(benchmark::State& state, int64_t requests) {
    using benchmark::Counter;
    state.counters["request"] = {double(requests), Counter::kIsIterationInvariantRate | Counter::kInvert};
}

std::chrono::duration<double> runToEnd(std::vector<std::string> command) {
    const auto start = std::chrono::steady_clock::now();
    const Process client(std::move(command));
    siginfo_t info;
    waitid(P_PID, client.id(), &info, WEXITED | WNOWAIT);
    return std::chrono::steady_clock::now() - start;
}

struct RealAgent {
    static std::string channels() {
        std::string lines;
        for (uint32_t row = 1; row <= rows; ++row)
            lines += fmt::format("override .{}.{} counter 1\n", matchesColumn, row);
        return lines;
    }

    TestDesktop desktop{Backend::Real};
    const bool isolated = enterNetworkNamespace() || (std::abort(), false);
    Snmpd snmpd{"127.0.0.2", channels()};
};

void chainByProbelnk(benchmark::State& state) {
    const RealAgent agent;
    _SNMP_INITILIZE();
    _SETSNMPPARAMS("tarmok", "", "", "");
    const tagPROBETARGET target = probeTarget("127.0.0.2");
    const tagNAMEVALUE names = nameValues({{ATTR_channelMatches, 0, 0, {}, 1, &lastRow}});
    for (auto _ : state) {
        for (lastRow = 0; lastRow < rows;) {
            answers = 0;
            for (_SNMP_GETNEXT(onAnswer, &names, nullptr, &target); answers == 0;)
                _SNMP_WAIT_FOR_DATA();
        }
    }
    reportEach(state, rows);
}
BENCHMARK(chainByProbelnk)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

/// snmpwalk has less to do: it asks without the binding that fetches sysUpTime.
void chainBySnmpwalk(benchmark::State& state) {
    const RealAgent agent;
    const auto walkTo = [](uint32_t end) {
        return runToEnd({"snmpwalk", "-v1", "-c", "tarmok", "-On", "-CE",
                         fmt::format("{}.{}", matchesColumn, end), "127.0.0.2", std::string(matchesColumn)});
    };
    for (auto _ : state) // Starting the client does not count.
        state.SetIterationTime((walkTo(rows) - walkTo(2)).count());
    reportEach(state, rows);
}
BENCHMARK(chainBySnmpwalk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

/// The client that can ask for the very same bindings makes one request in each run.
void stepsBySnmpgetnext(benchmark::State& state) {
    const RealAgent agent;
    uint32_t row = 0;
    for (auto _ : state)
        runToEnd({"snmpgetnext", "-v1", "-c", "tarmok", "-On", "127.0.0.2", "1.3.6.1.2.1.1.2.0",
                  fmt::format("{}.{}", matchesColumn, row++)});
    reportEach(state, 1);
}
BENCHMARK(stepsBySnmpgetnext)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

/// What the agent and the kernel alone take for the library's datagrams: no client can do better.
void chainByBareSocket(benchmark::State& state) {
    const RealAgent agent;
    std::vector<Bytes> requests;
    for (uint32_t row = 0; row < rows; ++row)
        requests.push_back(*encodeSnmp(
            {.community = "tarmok",
             .type = PduType::GetNext,
             .bindings = {{simnet::oidOf("sysObjectID.0")}, {joinOid(*parseOid(matchesColumn), {row})}}}));
    std::error_code error;
    const auto socket = network().open({}, error);
    for (auto _ : state) {
        for (const Bytes& request : requests) {
            socket->send({address("127.0.0.2").ip(), SnmpPort}, request);
            waitUntil([&] { return socket->readable(); }, 1s);
            socket->receive();
        }
    }
    reportEach(state, rows);
}
BENCHMARK(chainByBareSocket)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

void requestsOutstanding(benchmark::State& state) {
    const TestDesktop desktop;
    simnet::Agents agents;
    agents.add(address("10.0.0.2"), "sysUpTime=1 sysName=probe").readCommunity = "qxvet";
    _SNMP_INITILIZE();
    const tagPROBETARGET target = probeTarget("10.0.0.2");
    const tagNAMEVALUE names = nameValues({{ATTR_sysName}});
    for (auto _ : state) {
        for (int64_t i = 0; i < state.range(); ++i)
            _SNMP_GET(onAnswer, &names, nullptr, &target);
        sleepFor(3ms);
        for (answers = 0; answers < state.range();)
            _SNMP_WAIT_FOR_DATA();
    }
    reportEach(state, state.range());
}
BENCHMARK(requestsOutstanding)->Arg(10)->Arg(1000);

}
}
