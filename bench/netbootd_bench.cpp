// NETBOOTD's log window on Qt's offscreen platform: lines logged one at a time, with the event loop run
// between them, as it is between datagrams.
#include "bootcfg/netbootd/server_view.h"
#include "processor_time.h"
#include "support/test_desktop.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace norvessa::test {
namespace {

void loggedLines(benchmark::State& state) {
    const TestDesktop desktop;
    double seconds = 0;
    for (auto _ : state) {
        const HWND window = createWindow({"NETBOOTD", "NETBOOTD"});
        bootcfg::attachServerView(window);
        showWindow(window);
        const double before = processorSeconds();
        for (int line = 0; line < state.range(0); ++line) {
            bootcfg::appendLogLine(window, fmt::format("TFTP: read request from 10.0.{}.{} for CFG{:05}.CFG",
                                                       line / 250, line % 250 + 1, line));
            if (state.range(1) != 0)
                QCoreApplication::processEvents();
        }
        seconds += processorSeconds() - before;
        destroyWindow(window);
    }
    state.counters["processor_s"] = benchmark::Counter(seconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(loggedLines)
    ->ArgsProduct({{1'000, 2'500, 5'000, 10'000}, {1, 0}})
    ->ArgNames({"lines", "events"})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}
}
