// A switch's table of the switches that it knows: reading it by SNMP, and the block that carries it.
#pragma once

#include "platform/memory.h"
#include "shared/net_address.h"

namespace norvessa::setupq {

#pragma pack(push, 1)
struct tagSWITCHREPLY {
    uint8_t unused[173] = {};
    HGLOBAL otherTables[2] = {};
    HGLOBAL switchTable = 0; ///< A tagSWITCHTABLE followed by its entries. Freed with the reply.
};

struct tagSWITCHTABLE {
    tagNETADDR source;
    uint16_t count = 0;
};

struct tagSWITCHENTRY {
    uint8_t unused0[8] = {};
    tagNETADDR address;
    uint8_t unused19[9] = {};
};
#pragma pack(pop)
static_assert(offsetof(tagSWITCHREPLY, switchTable) == 177);
static_assert(sizeof(tagSWITCHTABLE) == 13 && sizeof(tagSWITCHENTRY) == 28);

/// Asks the switch and waits, on a translator that it starts in the current task. No block on failure.
GlobalBlock askSwitchTable(const tagDEVACCESS& device);

GlobalBlock makeSwitchReply(const tagNETADDR& source, std::span<const tagNETADDR> switches);
/// The entries that the table really holds, whatever its count says.
std::vector<tagNETADDR> readSwitchReply(HGLOBAL reply);

}
