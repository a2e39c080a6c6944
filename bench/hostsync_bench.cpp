// Synchronising many objects: from the platform's change until every hub is identified and stored.
#include "launcher/suite.h"
#include "platform/programs.h"
#include "services/devdb/unitrecs.h"
#include "services/hostrecs/hostrecs.h"
#include "simnet/agents.h"
#include "support/test_desktop.h"

#include <benchmark/benchmark.h>

namespace norvessa::test {
namespace {

void synchroniseObjects(benchmark::State& state) {
    for (auto _ : state) {
        const TestDesktop desktop;
        launcher::registerSuite();
        simnet::Agents agents;
        std::vector<tagHXOBJECTREC> objects(state.range(0));
        for (Ipv4 i = 0; tagHXOBJECTREC & object : objects) {
            object.address =
                agents.add(tagNETADDR::fromIp(0x0A010001 + i / 250 * 256 + i % 250), "sysObjectID=1.3.9")
                    .address;
            object.type = i++ % 2 ? "BOX" : "BRIDGE";
        }
        const bool added = addHostObjects(objects).empty();

        const auto start = std::chrono::steady_clock::now();
        winExec("hostlink");
        sleepFor(20s);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!added || readPollList(DevDb())->size() != objects.size())
            state.SkipWithError("not every object arrived");
    }
}
BENCHMARK(synchroniseObjects)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}
}
