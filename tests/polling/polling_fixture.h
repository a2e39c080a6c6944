// STATMON on simulated devices, with the traps that it sends.
#pragma once

#include "companions/mordex2/mordex2.h"
#include "platform/ini.h"
#include "polling/gridmon/gridmon.h"
#include "polling/statmon/statmon.h"
#include "services/devdb/unitrecs.h"
#include "simnet/agents.h"
#include "support/fixture.h"
#include "translator/translator.h"

#include <fmt/format.h>

namespace norvessa::test {

class Polling : public DesktopTest {
protected:
    /// A kind of NMM: its model number, and a row of its table for {0} as seen by the NMM {1}.
    struct Model {
        int number;
        std::string_view row;
    };
    static constexpr Model models[] = {
        {1, "@{0} kxEnetTopAddr={0} kxEnetTopChassisType=2 kxEnetTopFlag=2"},
        {3, "@{0} kxRingTopAddr={0} kxRingTopFlag=2"},
        {12,
         "@{1}.{0} kxM9EnetTopSegment={1} kxM9EnetTopAddr={0} kxM9EnetTopChassisType=12 kxM9EnetTopFlag=2"},
        {15, "@{1}.{0} kxM9RingTopSegment={1} kxM9RingTopAddr={0}"},
        {18, "@{0} kxMstTopAddr={0} kxMstTopChassisType=24 kxMstTopFlag=2"},
    };

    Polling() {
        registerTranslatorModules();
        for (const Program& program :
             {polling::statmonProgram(), polling::gridmonProgram(), companions::mordex2Program()})
            registerProgram(program);
        setSetting(coreIni, "poller", "timer", "1000");
        net->tap = [this](const MemoryNetwork::Packet& packet) {
            if (const auto trap = packet.to.port == SnmpTrapPort ? decodeSnmp(packet.data) : std::nullopt)
                traps[formatIpv4(trap->agentAddress.value_or(0))] += "?UDF"[trap->specificTrap];
            return true;
        };
    }

    simnet::Device& addPolled(const std::string& text, uint16_t interval = 10,
                              PollMethod method = PollBySnmp) {
        const tagPOLLREQ request{address(text), interval, method};
        EXPECT_TRUE(bPutPollRequests(DevDb(), 0, DBCHG_ADD, {&request, 1}));
        return agents.add(address(text), "sysObjectID=1.3.9");
    }

    /// Makes the device an NMM that sees exactly `members`.
    simnet::Device& serve(const std::string& nmm, const Model& model,
                          const std::vector<std::string>& members) {
        simnet::Device& device = agents.add(address(nmm));
        device.objects.clear();
        for (const std::string& member : members)
            device.set(fmt::format(fmt::runtime(model.row), member, nmm));
        return device.set(fmt::format("sysObjectID=1.3.6.1.4.1.32473.3.{}", model.number));
    }

    static void represent(const std::string& nmm, DbChange change = DBCHG_ADD) {
        EXPECT_TRUE(bPutRepNmm(DevDb(), 0, change, address(nmm)));
    }
    static void start() { ASSERT_TRUE(started(winExec("statmon"))); }

    simnet::Agents agents;
    /// By device: U for up, D for down and F for flagged, in order.
    std::map<std::string, std::string> traps;
};

}
