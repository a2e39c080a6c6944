// A switch's table of the switches that it knows, in the block that SETUPQ and kardel hand back.
#pragma once

#include "platform/memory.h"
#include "shared/net_address.h"

namespace norvessa::inline shared {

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

/// No block when memory runs out.
GlobalBlock makeSwitchReply(const tagNETADDR& source, std::span<const tagNETADDR> switches);
/// The entries that the table really holds, whatever its count says.
std::vector<tagNETADDR> readSwitchReply(HGLOBAL reply);

}
