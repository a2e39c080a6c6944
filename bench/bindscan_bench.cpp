// What one bindery object costs BINDSCAN with duplicate checking on and addresses in ascending order.
#include "discovery/bindscan/bindscan.h"
#include "platform/files.h"
#include "support/test_desktop.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace norvessa::test {
namespace {

/// A whole run on the virtual clock, from reading the description on. The argument `log` turns the device log
/// on.
void binderyObjects(benchmark::State& state) {
    const TestDesktop desktop;
    registerProgram(bindscan::bindscanProgram());
    setSetting("DISCOVER.INI", "Log", "IPXLogFileName", state.range(1) ? "bindscan.log" : "");
    std::string description = "server MAIN A001:1 default\n";
    for (int number = 1; number <= state.range(0); ++number)
        description += fmt::format("object 7 P{0} A001:{0:X}\n", number);
    if (!replaceFile("netware.txt", description) || !replaceFile("in.ini", "[IPXDiscoveryList]\n"))
        return state.SkipWithError("the home cannot be written");

    for (auto _ : state) {
        const TaskId task = winExec("bindscan -fin.ini -g0");
        waitUntil([=] { return !isTask(task); });
    }
    state.counters["perObject"] = {static_cast<double>(state.range(0)),
                                   benchmark::Counter::kIsIterationInvariantRate |
                                       benchmark::Counter::kInvert};
}
BENCHMARK(binderyObjects)
    ->ArgsProduct({{1'000, 50'000}, {0, 1}})
    ->ArgNames({"objects", "log"})
    ->Unit(benchmark::kMillisecond);

}
}
