// The cost of a message between tasks, and of a large device import.
#include "launcher/suite.h"
#include "platform/files.h"
#include "platform/programs.h"
#include "support/process.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace norvessa::test {
namespace {

void postedMessageHandledByAnotherTask(benchmark::State& state) {
    TestDesktop desktop;
    int64_t handled = 0;
    HWND window = 0;
    startTask("receiver", [&] {
        window =
            createWindow({"Receiver", "", [&](const MSG& msg) { return handled += msg.message == WM_USER; }});
        return runMessageLoop();
    });
    for (auto _ : state) {
        const int64_t before = handled;
        postMessage(window, WM_USER);
        waitUntil([&] { return handled > before; });
    }
}
BENCHMARK(postedMessageHandledByAnotherTask);

void importTenThousandDevices(benchmark::State& state) {
    std::string csv = "address,class,name,read_community,write_community,timeout,poll_interval,poll_method\n";
    for (int i = 0; i < 10000; ++i)
        csv += fmt::format("127.1.{}.{},BOX,hub {},read,write,3,60,snmp\n", i / 250, i % 250 + 1, i);
    for (auto _ : state) {
        TestDesktop desktop;
        launcher::registerSuite();
        if (!replaceFile("devices.csv", csv) || !started(winExec("devices import devices.csv")) ||
            !desktop.console->errors.empty())
            state.SkipWithError("the import failed");
    }
}
BENCHMARK(importTenThousandDevices)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The desktop process's context switches in three seconds while its one program has nothing to do.
void wakeUpsOfAnIdleDesktop(benchmark::State& state) {
    const TemporaryFolder home;
    Process desktop({buildPath("tests/bin/rig"), "stay"}, {{"NORVESSA_HOME", home.path()}});
    eventually([&] { return !desktop.output().empty(); });
    sleepFor(500ms);
    const auto switches = [&] {
        const std::string status = readHostFile(fmt::format("/proc/{}/status", desktop.id())).value();
        return std::atol(status.c_str() + status.find(':', status.find("\nvoluntary_ctxt_switches")) + 1);
    };
    const long before = switches();
    for (auto _ : state)
        sleepFor(3s);
    state.counters["wakeUps"] = static_cast<double>(switches() - before);
}
BENCHMARK(wakeUpsOfAnIdleDesktop)->Iterations(1)->Unit(benchmark::kSecond);

}
}
