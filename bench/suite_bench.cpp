// The whole suite on the sample network: a simulated day, and what the running sample costs.
#include "launcher/sample/sample.h"
#include "launcher/suite.h"
#include "mapview/segmap/frame.h"
#include "mapview/segmap/numbers.h"
#include "platform/memory.h"
#include "support/process.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace norvessa::test {
namespace {

/// The least of each figure over a few minutes, so that requests on their way do not count.
void measure(benchmark::State& state, const std::string& suffix) {
    double blocks = 1e9, kilobytes = 1e9;
    for (int second = 0; second < 300; ++second) {
        sleepFor(1s);
        QCoreApplication::processEvents(); // No event loop runs here to empty Qt's queues.
        blocks = std::min<double>(blocks, liveBlocks().size());
        // glibc counts the blocks that it maps directly in hblkhd and not in uordblks, so both are
        // needed for the bytes in use.
        kilobytes = std::min(kilobytes, (mallinfo2().uordblks + mallinfo2().hblkhd) / 1024.0);
    }
    state.counters["blocks" + suffix] = blocks;
    state.counters["heapKB" + suffix] = kilobytes;
}

void aSimulatedDayWithLosses(benchmark::State& state) {
    const TestDesktop desktop;
    launcher::registerSuite();
    startTask("sample", [] { return launcher::sampleProgram().main({}); });
    sleepFor(30s);
    mapview::MapFrame& map = *mapview::mapOfWindow(findWindowByClass(mapview::frameClass));
    map.selection = {mapview::ObjectClass::Segment, 0};
    for (const auto command : {mapview::CmdStatus, mapview::CmdActivity, mapview::CmdRecorder}) {
        postMessage(map.window, WM_COMMAND, command);
        sleepFor(10s);
    }
    desktop.net->conditions = {.loss = 0.1, .duplication = 0.02, .jitter = 20ms};
    for (auto _ : state) {
        for (int hour = 1; hour <= 24; ++hour) {
            for (const char* line : {"arpsweep -g0", "nodescan -g0"})
                winExec(line);
            // These 55 minutes and the 300 seconds in measure make one hour. Console and boxes are
            // emptied in between, or their collected text would count as growth of the heap.
            sleepFor(55min);
            *desktop.console = {};
            *desktop.boxes = {};
            // Hours 2 to 24 all write the same After24h counters, each over the last, so hour 24
            // is what remains. Measuring in every hour also keeps the hours equally long.
            measure(state, hour == 1 ? "After1h" : "After24h");
        }
    }
}
// A second iteration would write After1h again, from a suite that is already a day old.
BENCHMARK(aSimulatedDayWithLosses)->Iterations(1)->Unit(benchmark::kSecond);

void theRunningSample(benchmark::State& state) {
    constexpr auto measured = 90s;
    const TestDesktop desktop(Backend::Real);
    if (!enterNetworkNamespace())
        return state.SkipWithError("no network namespace");
    // Declared before the sample, so it is destroyed after it and the process has its display to
    // the end.
    const VirtualDisplay display;
    const Process sample({suiteCommand("norvessa-sample")},
                         {{"NORVESSA_HOME", desktop.home.path()}, {"DISPLAY", display.name()}});
    display.awaitWindow("Flat Network View");
    sleepFor(10s);
    const double before = sample.processorSeconds();
    for (auto _ : state)
        sleepFor(measured);
    // Only processor time after the ten seconds of settling counts: 1.8 seconds used over the 90
    // give 2 percent.
    state.counters["percentOfACore"] = 100 * (sample.processorSeconds() - before) / measured.count();
    state.counters["megabytes"] = sample.peakMegabytes();
}
BENCHMARK(theRunningSample)->Iterations(1)->Unit(benchmark::kSecond);

}
}
