// ARPSWEEP with its window: over subnets of 250 answering hubs each, on real loopback sockets; and behind a
// real router, Net-SNMP's agent, in a network namespace.
#include "platform/files.h"
#include "platform/ini.h"
#include "simnet/agents.h"
#include "simnet/router.h"
#include "support/process.h"
#include "support/snmp_peers.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <sys/resource.h>

namespace norvessa::test {
namespace {

/// The processor time that the ended children have used so far.
double childrenSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& time) { return time.tv_sec + time.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void sweep(benchmark::State& state, const TestDesktop& desktop, const std::vector<std::string>& arguments) {
    std::vector<std::string> words{suiteCommand("arpsweep"), "-g0"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    const double before = childrenSeconds();
    for (auto _ : state)
        if (run(words, {{"NORVESSA_HOME", desktop.home.path()}}, desktop.home.path()).status != 0)
            state.SkipWithError("the sweep failed");
    state.counters["processor_s"] = childrenSeconds() - before;
    state.counters["devices"] = IniFile("tresdev.log").number("Devices", "Number", 0);
}

void sweepSubnets(benchmark::State& state) {
    rlimit files{};
    getrlimit(RLIMIT_NOFILE, &files);
    files.rlim_cur = files.rlim_max; // Each device has a socket.
    setrlimit(RLIMIT_NOFILE, &files);
    const TestDesktop desktop(Backend::Real);
    setSetting(coreIni, "Sockets", "PortOffset", "24000");
    setSetting(coreIni, "Hub Discovery", "Show Debug Window", std::to_string(state.range(1)));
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
    sweep(state, desktop, {"-flist", "-R127.5.255.1"});
}
/// Subnets, and whether the window shows.
BENCHMARK(sweepSubnets)
    ->ArgsProduct({{10, 20, 40}, {1, 0}})
    ->ArgNames({"subnets", "window"})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

/// One agent answers on every hub's address, in a namespace behind this one's link "lan"; this namespace's
/// own agent is the router, with the hubs in its ARP table. Each hub is asked under every community of
/// comstr.ini; the agent leaves those that it does not know unanswered, and each such question keeps its
/// place among the "Max Outstanding PDUs" until its time-out.
void sweepBehindRealRouter(benchmark::State& state) {
    if (!enterNetworkNamespace())
        return state.SkipWithError("no network namespace");
    const TestDesktop desktop(Backend::Real);
    setSetting(coreIni, "Hub Discovery", "Device TimeOut", "1");
    setSetting("comstr.ini", "Strings", "Read", state.range(1) == 1 ? "tarmok" : "tarmok unknown");
    const LinkedNamespace hubs("lan", "hub");
    std::vector<std::string> outside{"link set lan up"};
    std::vector<std::string> inside{"link set hub address 0a:3c:7e:00:00:01", "link set hub up"};
    std::string list = fmt::format("[Subnets]\nTotal Subnets={}\n", state.range(0));
    for (int subnet = 1; subnet <= state.range(0); ++subnet) {
        list += fmt::format("Subnet{0}=10.0.{0}.0\n", subnet);
        outside.push_back(fmt::format("address add 10.0.{}.254/24 dev lan", subnet));
        for (int host = 1; host <= 250; ++host) {
            inside.push_back(fmt::format("address add 10.0.{}.{}/24 dev hub", subnet, host));
            outside.push_back(fmt::format(
                "neigh replace 10.0.{}.{} lladdr 0a:3c:7e:00:00:01 dev lan nud permanent", subnet, host));
        }
    }
    if (runIp(inside, &hubs).status != 0 || runIp(outside).status != 0 || !replaceFile("list", list))
        return state.SkipWithError("cannot set the network up");
    const Snmpd agent("0.0.0.0", "sysobjectid .1.3.6.1.4.1.32473.3.12", &hubs);
    const Snmpd router;
    sweep(state, desktop, {"-flist", "-R127.0.0.2"});
}
/// Subnets of 250 hubs, and communities.
BENCHMARK(sweepBehindRealRouter)
    ->ArgsProduct({{5}, {1, 2}})
    ->ArgNames({"subnets", "communities"})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}
}
