// ARPSWEEP over subnets of 250 answering hubs each, on real loopback sockets.
#include "platform/files.h"
#include "platform/ini.h"
#include "simnet/agents.h"
#include "simnet/router.h"
#include "support/process.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/resource.h>

namespace norvessa::test {
namespace {

void sweepSubnets(benchmark::State& state) {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max; // Each device has a socket.
    setrlimit(RLIMIT_NOFILE, &files);
    const TestDesktop desktop(Backend::Real);
    setSetting(coreIni, "Sockets", "PortOffset", "24000");
    simnet::Agents agents;
    simnet::Device& router = agents.add(address("127.5.255.1"));
    std::string list = fmt::format("[Subnets]\nTotal Subnets={}\n", state.range(0));
    for (int subnet = 1; subnet <= state.range(0); ++subnet) {
        list += fmt::format("Subnet{0}=127.5.{0}.0\n", subnet);
        addInterface(router, subnet, address(fmt::format("127.5.{}.254", subnet)));
        for (int host = 1; host <= 250; ++host) {
            const tagNETADDR hub = address(fmt::format("127.5.{}.{}", subnet, host));
            agents.add(hub, "sysObjectID=1.3.6.1.4.1.32473.3.1 kxAgentMibLevel=400");
            addNeighbour(router, subnet, hub, simnet::makersMac(hub));
        }
    }
    if (!replaceFile("list", list))
        return state.SkipWithError("cannot write the list");
    for (auto _ : state)
        if (run({suiteCommand("arpsweep"), "-flist", "-R127.5.255.1", "-g0"},
                {{"NORVESSA_HOME", desktop.home.path()}}, desktop.home.path())
                .status != 0)
            state.SkipWithError("the sweep failed");
    state.counters["devices"] = IniFile("tresdev.log").number("Devices", "Number", 0);
}
BENCHMARK(sweepSubnets)->Arg(5)->Arg(10)->Arg(20)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}
}
