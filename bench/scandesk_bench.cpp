// SCANDESK's list with its window, on Qt's offscreen platform: a BINDSCAN run that finds that many objects.
#include "companions/scandesk/scandesk.h"
#include "discovery/bindscan/bindscan.h"
#include "platform/files.h"
#include "processor_time.h"
#include "shared/discovery_results.h"
#include "support/test_desktop.h"
#include "ui/controls.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace norvessa::test {
namespace {

/// Each object found is one line of the list, which the run makes the current one.
void listedObjects(benchmark::State& state) {
    const TestDesktop desktop;
    registerProgram(bindscan::bindscanProgram());
    registerProgram(companions::scandeskProgram());
    std::string description = "server MAIN A001:1 default\n";
    for (int number = 1; number <= state.range(0); ++number)
        description += fmt::format("object 7 P{0} A001:{0:X}\n", number + 1);
    if (!replaceFile("netware.txt", description))
        return state.SkipWithError("the home cannot be written");
    double seconds = 0;
    for (auto _ : state) {
        const TaskId task = winExec("scandesk");
        const HWND window = findWindowByTitle("DiscoveryClient");
        const double before = processorSeconds();
        postMessage(window, WM_COMMAND, companions::ScandeskStart);
        waitUntil([=] { return !ui::isItemEnabled(window, companions::ScandeskStart); });
        waitUntil([=] { return ui::isItemEnabled(window, companions::ScandeskStart); });
        seconds += processorSeconds() - before;
        if (ui::listCount(window, companions::ScandeskList) < state.range(0))
            state.SkipWithError(fmt::format("{} lines: {}", ui::listCount(window, companions::ScandeskList),
                                            ui::itemText(window, companions::ScandeskStatus))
                                    .c_str());
        postMessage(window, WM_CLOSE);
        waitUntil([=] { return !isTask(task); });
    }
    state.counters["processor_s"] = benchmark::Counter(seconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(listedObjects)
    ->Arg(1'000)
    ->Arg(2'500)
    ->Arg(5'000)
    ->ArgName("objects")
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}
}
