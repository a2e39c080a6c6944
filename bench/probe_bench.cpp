// A chain of GETNEXTs against snmpd beside snmptest, and the cost of a request as more are outstanding.
#include "platform/text.h"
#include "probeapi/records.h"
#include "simnet/agents.h"
#include "support/snmp_peers.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <fstream>
#include <sys/wait.h>

namespace norvessa::test {
namespace {

constexpr uint32_t rows = 2000;
constexpr std::string_view matchesColumn = "1.3.6.1.2.1.16.7.2.1.9";
/// The library puts this name first in every GETNEXT, to read sysUpTime.
constexpr std::string_view clockName = "1.3.6.1.2.1.1.2.0";
constexpr const char* agentHost = "127.0.0.2";

int answers;
uint32_t lastRow;

void onAnswer(const tagREQKEY*, uint16_t, const tagNAMEVALUE* values, const tagPROBETARGET*, uint32_t,
              uint16_t done) {
    if (!done || values->entries[0].type == NV_NONE)
        std::abort();
    lastRow = values->entries[0].instanceCount > 0 ? values->entries[0].instance[0] : 0;
    ++answers;
}

void reportEach(benchmark::State& state, int64_t requests) {
    using benchmark::Counter;
    state.counters["request"] = {double(requests), Counter::kIsIterationInvariantRate | Counter::kInvert};
}

template <class Work>
double secondsFor(Work work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void runToEnd(std::vector<std::string> command) {
    // Or the client may give its receive buffer back to the kernel after every answer, which doubles its
    // time.
    const Process client(std::move(command),
                         {{"MALLOC_TRIM_THRESHOLD_", "16777216"}, {"MALLOC_TOP_PAD_", "1048576"}});
    siginfo_t info;
    waitid(P_PID, client.id(), &info, WEXITED | WNOWAIT);
}

std::string agentsChannels() {
    std::string lines;
    for (uint32_t row = 1; row <= rows; ++row)
        lines += fmt::format("override .{}.{} counter 1\n", matchesColumn, row);
    return lines;
}

void walkByProbelnk() {
    const tagPROBETARGET target = probeTarget(agentHost);
    const tagNAMEVALUE names = nameValues({{ATTR_channelMatches, 0, 0, {}, 1, &lastRow}});
    for (lastRow = 0; lastRow < rows;) {
        answers = 0;
        for (_SNMP_GETNEXT(onAnswer, &names, nullptr, &target); answers == 0;)
            _SNMP_WAIT_FOR_DATA();
    }
}

/// What the agent and the kernel alone take for the library's datagrams.
void walkByBareSocket(const std::vector<Bytes>& requests) {
    std::error_code error;
    const auto socket = network().open({}, error);
    const Endpoint agent{address(agentHost).ip(), SnmpPort};
    for (const Bytes& request : requests) {
        socket->send(agent, request);
        waitUntil([&] { return socket->readable(); }, 1s);
        socket->receive();
    }
}

std::vector<Bytes> preparedRequests() {
    std::vector<Bytes> requests;
    for (uint32_t row = 0; row < rows; ++row)
        requests.push_back(
            *encodeSnmp({.community = "tarmok",
                         .type = PduType::GetNext,
                         .bindings = {{*parseOid(clockName)}, {joinOid(*parseOid(matchesColumn), {row})}}}));
    return requests;
}

/// snmptest is the Net-SNMP client that sends any number of requests, with any bindings, from one process.
/// "$N" chooses GETNEXT and an empty line sends. The script makes it send what the library sends.
class Snmptest {
public:
    explicit Snmptest(uint32_t requests) {
        std::ofstream script(folder_.path() / "script");
        script << "$N\n";
        for (uint32_t row = 0; row < requests; ++row)
            script << fmt::format(".{}\n.{}.{}\n\n", clockName, matchesColumn, row);
        script << "$Q\n";
        script.close();
        if (!contains(run(command("")).output, fmt::format("{}.{} = Counter32: 1", matchesColumn, requests)))
            std::abort();
    }
    double seconds() const {
        return secondsFor([&] { runToEnd(command(">/dev/null")); });
    }

private:
    std::vector<std::string> command(std::string_view redirection) const {
        return {"sh", "-c",
                fmt::format(R"(exec snmptest -v1 -c tarmok -On -m "" {} <"$0" {})", agentHost, redirection),
                folder_.path() / "script"};
    }

    TemporaryFolder folder_;
};

/// Not the same work: snmpwalk cannot ask for the second binding. Starting it does not count.
double secondsOfSnmpwalk() {
    const auto walkTo = [](uint32_t end) {
        return secondsFor([&] {
            runToEnd({"snmpwalk", "-v1", "-c", "tarmok", "-On", "-m", "", "-CE",
                      fmt::format("{}.{}", matchesColumn, end), agentHost, std::string(matchesColumn)});
        });
    };
    return walkTo(rows) - walkTo(1);
}

double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

/// The clients take turns against one agent, so that the machine's load weighs on all alike.
void chainOfGetNexts(benchmark::State& state) {
    const TestDesktop desktop{Backend::Real};
    if (!enterNetworkNamespace())
        std::abort();
    const Snmpd snmpd{agentHost, agentsChannels()};
    _SNMP_INITILIZE();
    _SETSNMPPARAMS("tarmok", "", "", "");
    const Snmptest whole(rows), startUp(1);
    const auto prepared = preparedRequests();
    std::map<std::string, std::vector<double>> times;
    for (auto _ : state) {
        times["probelnk"].push_back(secondsFor(walkByProbelnk) / rows);
        times["snmptest"].push_back((whole.seconds() - startUp.seconds()) / (rows - 1));
        times["snmpwalk"].push_back(secondsOfSnmpwalk() / (rows - 1));
        times["bare_socket"].push_back(secondsFor([&] { walkByBareSocket(prepared); }) / rows);
    }
    for (const auto& [client, seconds] : times)
        state.counters[client] = median(seconds);
}
BENCHMARK(chainOfGetNexts)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(31);

void requestsOutstanding(benchmark::State& state) {
    const TestDesktop desktop;
    simnet::Agents agents;
    agents.add(address("10.0.0.2"), "sysUpTime=1 sysName=probe").readCommunity = "qxvet";
    _SNMP_INITILIZE();
    const tagPROBETARGET target = probeTarget("10.0.0.2");
    const tagNAMEVALUE names = nameValues({{ATTR_sysName}});
    for (auto _ : state) {
        for (int64_t i = 0; i < state.range(); ++i)
            _SNMP_GET(onAnswer, &names, nullptr, &target);
        sleepFor(3ms);
        for (answers = 0; answers < state.range();)
            _SNMP_WAIT_FOR_DATA();
    }
    reportEach(state, state.range());
}
BENCHMARK(requestsOutstanding)->Arg(10)->Arg(1000);

/// What the simulated agent and the in-memory network alone take for the datagrams that the library sends,
/// so that the library's own share of the figure above shows.
void bareRequestsOutstanding(benchmark::State& state) {
    const TestDesktop desktop;
    simnet::Agents agents;
    agents.add(address("10.0.0.2"), "sysUpTime=1 sysName=probe").readCommunity = "qxvet";
    std::vector<Bytes> requests;
    for (int32_t id = 0; id < state.range(); ++id)
        requests.push_back(
            *encodeSnmp({.community = "qxvet",
                         .type = PduType::Get,
                         .requestId = id + 2,
                         .bindings = {{*parseOid("1.3.6.1.2.1.1.3.0")}, {*parseOid("1.3.6.1.2.1.1.5.0")}}}));
    std::error_code error;
    const auto socket = network().open({}, error);
    const Endpoint agent{address("10.0.0.2").ip(), SnmpPort};
    for (auto _ : state) {
        for (const Bytes& request : requests)
            socket->send(agent, request);
        sleepFor(3ms);
        for (int64_t answers = 0; answers < state.range(); ++answers)
            if (!waitUntil([&] { return socket->readable(); }, 1s) || !socket->receive())
                std::abort();
    }
    reportEach(state, state.range());
}
BENCHMARK(bareRequestsOutstanding)->Arg(10)->Arg(1000);

}
}
