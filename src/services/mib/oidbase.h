// OIDBASE: the MIB database as programs open it, object lists by handle, and the agents' MIB identifiers.
#pragma once

#include "platform/memory.h"
#include "services/mib/mib.h"

namespace norvessa::inline services {

/// The data is compiled in and never changes, so handles hold nothing and need no lock or closing.
using HMIBDB = int32_t;
inline HMIBDB lOpenMibDb() {
    return !mibObjects().empty();
}
inline HMIBDB lAttachMibDb() {
    return lOpenMibDb();
}

/// Both give 0 and a new list, or -1 when a name is unknown. `names` are separated by newlines.
[[nodiscard]] int iGetMibObjectList(std::string_view names, HGLOBAL& list);
[[nodiscard]] int iGetMibGroupList(std::string_view group, HGLOBAL& list);
inline void vFreeMibObjectList(HGLOBAL list) {
    globalFree(list);
}
/// Empty for a handle that is no object list.
MibObjects objectsOfList(HGLOBAL list);

/// These three give 0 for what they do not know. The class is "GENERIC" (with the types "Agent" and
/// "Router") or a device kind's database type (with its model).
uint32_t lGetMibIdForAgentKind(uint16_t agentKind);
uint32_t lFindMibId(std::string_view deviceClass, std::string_view typeName);
/// 0 and the model name of the agent with that MIB identifier, else -1.
int iGetAgentMibInfo(uint32_t agentMibId, std::string& model);

}
