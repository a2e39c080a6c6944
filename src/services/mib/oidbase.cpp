// Object lists and MIB identifiers.
#include "services/mib/oidbase.h"

#include "platform/text.h"
#include "services/core/device_kinds.h"

namespace norvessa::inline services {
namespace {

constexpr uint32_t agentKindIdBase = 1000;
constexpr uint16_t lastAgentKind = 14;

/// The class and type of each agent MIB; its identifier is its place here plus 1.
std::vector<std::pair<std::string, std::string>> agentMibs() {
    std::vector<std::pair<std::string, std::string>> mibs{{"GENERIC", "Agent"}, {"GENERIC", "Router"}};
    for (const DeviceKind& kind : deviceKinds())
        mibs.emplace_back(kind.dbType, kind.model);
    return mibs;
}

}

int iGetMibObjectList(std::string_view names, HGLOBAL& list) {
    ByteWriter ids;
    for (const MibObject* object : findMibObjects(splitWords(names, "\n")))
        ids.u16(object->id);
    list = GlobalBlock::copyOf(ids.data()).release();
    return list != 0 ? 0 : -1;
}

int iGetMibGroupList(std::string_view group, HGLOBAL& list) {
    return iGetMibObjectList(group, list);
}

MibObjects objectsOfList(HGLOBAL list) {
    const Locked block(list);
    MibObjects objects;
    for (ByteReader ids(block.bytes()); ids.remaining() > 0;) {
        const uint16_t id = ids.u16();
        if (!ids.ok() || id >= mibObjects().size())
            return {};
        objects.push_back(&mibObjects()[id]);
    }
    return objects;
}

uint32_t lGetMibIdForAgentKind(uint16_t agentKind) {
    return agentKind >= 1 && agentKind <= lastAgentKind ? agentKindIdBase + agentKind : 0;
}

uint32_t lFindMibId(std::string_view deviceClass, std::string_view typeName) {
    const auto mibs = agentMibs();
    for (uint32_t i = 0; i < mibs.size(); ++i)
        if (equalsNoCase(mibs[i].first, deviceClass) && equalsNoCase(mibs[i].second, typeName))
            return i + 1;
    return 0;
}

int iGetAgentMibInfo(uint32_t agentMibId, std::string& model) {
    const auto mibs = agentMibs();
    if (agentMibId == 0 || agentMibId > mibs.size())
        return -1;
    model = mibs[agentMibId - 1].second;
    return 0;
}

}
