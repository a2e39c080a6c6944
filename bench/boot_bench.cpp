// The boot server: a large read beside dnsmasq, a large boot table, and its cost while idle.
#include "bootcfg/server/boot_table.h"
#include "platform/files.h"
#include "platform/text.h"
#include "support/process.h"

#include <benchmark/benchmark.h>

namespace norvessa::test {
namespace {

using Seconds = std::chrono::duration<double>;

/// The real command, in a network namespace of this process's own.
struct RunningServer {
    TestDesktop desktop{Backend::Real};
    const std::string root = hostPath("C:\\TFTP");
    std::optional<Process> netbootd;

    RunningServer() {
        if (!enterNetworkNamespace())
            throw std::runtime_error("cannot make a network namespace");
        setSetting("nmcore.ini", "Sockets", "BindAddress", "127.0.0.2");
        netbootd.emplace(std::vector{suiteCommand("netbootd")},
                         Process::Environment{{"NORVESSA_HOME", homeDirectory()}});
        sleepFor(1s);
        if (!netbootd->running())
            throw std::runtime_error(netbootd->errors());
    }
};

double secondsToRead(const std::string& server) {
    const auto start = std::chrono::steady_clock::now();
    const Finished result = run({"tftp", "-m", "octet", server, "-c", "get", "big", "/dev/null"});
    if (result.status != 0 || !result.output.empty())
        throw std::runtime_error(server + ": " + result.output + result.errors);
    return Seconds(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

/// The two take turns, so that the machine's load weighs on both alike.
void read16MegabytesBesideDnsmasq(benchmark::State& state) {
    const RunningServer server;
    std::ignore = replaceFile("C:\\TFTP\\big", std::string(16 << 20, 'x'));
    const Process dnsmasq({"dnsmasq", "--no-daemon", "--conf-file=/dev/null", "--port=0", "--enable-tftp",
                           "--tftp-root=" + server.root, "--listen-address=127.0.0.1", "--bind-interfaces"});
    sleepFor(1s);
    std::vector<double> ours, theirs;
    for (auto _ : state) {
        theirs.push_back(secondsToRead("127.0.0.1"));
        ours.push_back(secondsToRead("127.0.0.2"));
        state.SetIterationTime(ours.back());
    }
    state.counters = {{"netbootd_s", median(ours)},
                      {"dnsmasq_s", median(theirs)},
                      {"ratio", median(ours) / median(theirs)}};
}
BENCHMARK(read16MegabytesBesideDnsmasq)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

void readTenThousandEntries(benchmark::State& state) {
    const TestDesktop desktop;
    std::string text = "base|sm=255.0.0.0|gw=10.0.0.1|ds=10.0.0.2 10.0.0.3|hn\r\n";
    for (int n = 0; n < 10000; ++n)
        text += fmt::format("en{0:012X}|ht=ethernet|ha={0:012X}|ip={1}|hd=C:\\TFTP|bf={2}.cfg|tc=base\r\n",
                            0x0A3C7E000000 + n, formatIpv4(0x0A010000 + n), n);
    std::ignore = replaceFile("table", text);
    bootcfg::ServerLog log;
    bootcfg::BootTable table;
    for (auto _ : state)
        table.readtab("table", log);
    state.counters["entries"] = table.entries().size();
}
BENCHMARK(readTenThousandEntries)->Unit(benchmark::kMillisecond);

void idleServer(benchmark::State& state) {
    constexpr Millis period = 10s;
    const RunningServer server;
    clockid_t clock{};
    ::clock_getcpuclockid(server.netbootd->id(), &clock);
    const auto secondsUsed = [&] {
        timespec used{};
        ::clock_gettime(clock, &used);
        return used.tv_sec + used.tv_nsec / 1e9;
    };
    const double before = secondsUsed();
    for (auto _ : state)
        sleepFor(period);
    state.counters["percent_of_a_core"] = 100 * (secondsUsed() - before) / Seconds(period).count();
}
BENCHMARK(idleServer)->Iterations(1)->Unit(benchmark::kSecond);

}
}
