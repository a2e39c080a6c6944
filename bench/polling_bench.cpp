// What STATMON costs with a full table of devices on real loopback sockets, each at the shortest interval: at
// five polls a second, 250 devices are polled every 50 s.
#include "platform/files.h"
#include "platform/ini.h"
#include "simnet/agents.h"
#include "support/process.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace norvessa::test {
namespace {

void statmonWith250Devices(benchmark::State& state) {
    constexpr auto measured = 150s; // Three cycles.
    const TestDesktop desktop(Backend::Real);
    const Process::Environment environment{{"NORVESSA_HOME", desktop.home.path()}};
    setSetting(coreIni, "Sockets", "PortOffset", "23000");
    setSetting(coreIni, "poller", "timer", "1000");
    simnet::Agents agents;
    std::string csv = "address,poll_interval\n";
    for (int host = 1; host <= 250; ++host)
        csv += agents.add(address(fmt::format("127.4.0.{}", host)), "sysObjectID=1.3.9").address.text() +
               ",10\n";
    if (!replaceFile("in.csv", csv) ||
        run({suiteCommand("norvessa"), "devices", "import", "in.csv"}, environment, desktop.home.path())
                .status != 0)
        return state.SkipWithError("the import failed");

    const Process statmon({suiteCommand("statmon")}, environment);
    sleepFor(60s); // Past the two fast cycles.
    const double before = statmon.processorSeconds();
    for (auto _ : state)
        sleepFor(measured);
    state.counters["percentOfACore"] = 100 * (statmon.processorSeconds() - before) / measured.count();
    state.counters["megabytes"] = statmon.peakMegabytes();
    state.counters["pollsOfOneDevice"] = static_cast<double>(agents[address("127.4.0.250")].requestsSeen);
}
BENCHMARK(statmonWith250Devices)->Iterations(1)->Unit(benchmark::kSecond);

}
}
