// A walk against snmpd, step for step beside snmpwalk. Both walk one column of 2,000 rows.
#include "support/snmp_peers.h"
#include "translator/query.h"
#include "translator/translator.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/wait.h>

namespace norvessa::test {
namespace {

constexpr int rows = 2000;
constexpr std::string_view column = "1.3.6.1.4.1.32473.1.2.2.1.2";

struct Rig {
    static std::string table() {
        std::string lines;
        // Row 249 ends in .0.250, row 250 in .1.1 and row 1999 in .7.250, so the last part stays
        // within 1 to 250 and the rows are in rising order.
        for (int row = 0; row < rows; ++row)
            lines += fmt::format("override .{}.10.0.{}.{} integer 1\n", column, row / 250, row % 250 + 1);
        return lines;
    }

    TestDesktop desktop{Backend::Real};
    // The namespace is entered while the arguments are evaluated, so before the agent is
    // constructed; a failure throws out of Rig and no walk is timed.
    Snmpd snmpd{enterNetworkNamespace() ? "127.0.0.2" : throw std::runtime_error("no network namespace"),
                table()};
};

void report(benchmark::State& state, size_t steps) {
    // The flags multiply by the iterations, divide by the time and invert: 20 walks of 2,000 steps
    // in 0.8 seconds give 20 microseconds a step.
    state.counters["step"] = {double(steps),
                              benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert};
}

void walkByTheTranslator(benchmark::State& state) {
    const Rig rig;
    registerTranslatorModules();
    SnmpQuery query;
    size_t steps = 0;
    for (auto _ : state)
        steps =
            query.walk({address("127.0.0.2"), 5, FixedText<52>() = "tarmok"}, {"kxRingTopFlag"}).rows.size();
    report(state, steps);
}
BENCHMARK(walkByTheTranslator)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

/// The time of a walk over one row is taken off, so that starting the client does not count.
void walkBySnmpwalk(benchmark::State& state) {
    const Rig rig;
    const auto seconds = [](const std::string& oid) {
        const auto start = std::chrono::steady_clock::now();
        const Process client({"snmpwalk", "-v1", "-c", "tarmok", "-On", "127.0.0.2", oid});
        siginfo_t ended;
        // WNOWAIT waits for the end but leaves the child to be reaped later, through the Process
        // that owns it.
        waitid(P_PID, client.id(), &ended, WEXITED | WNOWAIT);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state)
        state.SetIterationTime(seconds(std::string(column)) - seconds(fmt::format("{}.10.0.0.1", column)));
    report(state, rows);
}
// Manual time makes the difference set above count, instead of the length of the loop body, which
// holds both walks.
BENCHMARK(walkBySnmpwalk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

}
}
