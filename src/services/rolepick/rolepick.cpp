// Picking the agent that serves a capability.
#include "services/rolepick/rolepick.h"

#include "services/core/nmcore.h"
#include "services/devdb/unitrecs.h"

#include <set>

namespace norvessa::inline services {
namespace {

constexpr std::string_view unknownClass = "UNKNOWN";

std::set<std::string> servingClasses(uint16_t media, std::string_view capability) {
    std::set<std::string> classes;
    for (const DeviceKind& kind : deviceKinds())
        if (kind.media == media && std::ranges::count(kind.capabilities, capability) > 0)
            classes.insert(kind.dbType);
    return classes;
}

std::string classOf(HDEVDB db, DEVRECID record) {
    std::string name(unknownClass);
    return vGetDevAttr(db, record, DA_CLASS, name) ? name : std::string(unknownClass);
}

std::optional<tagNETADDR> findNeighbour(HDEVDB db, const tagNETADDR& near,
                                        const std::set<std::string>& classes) {
    std::optional<tagNETADDR> best;
    tagNETADDR address;
    for (DEVRECID record = lNextDevRec(db, address, true); record != 0;
         record = lNextDevRec(db, address, false)) {
        if (!classes.contains(classOf(db, record)) || !bNmSameNet(near, address))
            continue;
        if (uint16_t flag = 0; vGetDevAttr(db, record, DA_AGENTFLAG, flag) && flag == AgentAdvanced)
            return address;
        best = best.value_or(address);
    }
    return best;
}

}

PickStatus iPickAgent(uint16_t media, std::string_view capability, tagNETADDR& address,
                      AgentNumbers& numbers) {
    numbers = {};
    const auto classes = servingClasses(media, capability);
    if (classes.empty() || address.empty())
        return PickNone;
    const DevDb db;
    const std::string ownClass = classOf(db, lGetDevRecByNetAddr(db, address));
    if (ownClass == unknownClass)
        return PickUnverified;
    const auto agent = classes.contains(ownClass) ? address : findNeighbour(db, address, classes);
    address = agent.value_or(address);
    return agent ? PickFound : PickNone;
}

void vPickAgentAddr(uint16_t media, std::string_view capability, tagNETADDR& address) {
    AgentNumbers unused;
    iPickAgent(media, capability, address, unused);
}

}
