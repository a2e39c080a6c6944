// The library beside a simulated probe on 10.0.0.2, with the home as its data root.
#pragma once

#include "probeapi/records.h"
#include "simnet/agents.h"
#include "simnet/probe.h"
#include "support/fixture.h"

namespace norvessa::test {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
namespace rmon = simnet::rmon;

class ProbeTest : public DesktopTest {
protected:
    ProbeTest() {
        ::setenv("RERUVARAZ", home.path().c_str(), 1);
        net->tap = [this](MemoryNetwork::Packet& packet) {
            if (packet.to.port != SnmpPort)
                return true;
            sent.push_back(decodeSnmp(packet.data).value());
            return !loses || !loses(sent.back());
        };
        probe.emplace(agents->add(address("10.0.0.2"), "sysName=probe sysLocation=cellar"), 2);
    }
    void TearDown() override {
        probe.reset();
        agents.reset();
        DesktopTest::TearDown();
    }

    /// Does what a program without a message loop does.
    static void pump(Millis duration = 200ms) {
        for (const Millis end = now() + duration; now() < end;)
            _SNMP_WAIT_FOR_DATA();
    }
    simnet::Device& device() { return (*agents)[address("10.0.0.2")]; }
    rmon::Row row(const rmon::Table& table, uint32_t index) { return {device().objects, table, index}; }
    size_t captureRows() const {
        return probe->rows(rmon::channels).size() + probe->rows(rmon::filters).size() +
               probe->rows(rmon::buffers).size();
    }
    /// The probe refuses the n-th request from now on, and that one only. 0 refuses none.
    void refuseRequest(size_t n, int32_t error) {
        device().refresh = [target = device().requestsSeen + n, error](simnet::Device& self) {
            self.errorStatus = self.requestsSeen == target ? error : ErrorNone;
        };
    }

    std::optional<simnet::Agents> agents{std::in_place};
    std::optional<simnet::Probe> probe;
    const tagPROBETARGET target = probeTarget("10.0.0.2");
    std::vector<SnmpMessage> sent;
    std::function<bool(const SnmpMessage&)> loses;
};

}
