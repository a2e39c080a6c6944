// The block in which NODETAP reports the stations behind a hub.
#pragma once

#include "platform/memory.h"
#include "shared/net_address.h"

namespace norvessa::inline shared {

#pragma pack(push, 1)
/// Followed by the handles of its sub-blocks, which hold the records and are freed with it.
struct tagNODEDATA {
    uint16_t records = 0;
    /// Not 0 when the hub's tables broke off: the records are those read before, some perhaps without
    /// their addresses.
    uint8_t cutShort = 0;
    uint8_t unused[7] = {};
    uint16_t keysPerRecord = 0;
};

/// Followed by keysPerRecord addresses, of which some may be empty.
struct tagNODEHEADER {
    MacAddress mac{};
    uint8_t slot = 0;
    uint8_t port = 0;
    uint8_t unused8[179] = {};
    uint8_t skipped = 0;
    uint8_t unused188 = 0;
};
#pragma pack(pop)
static_assert(sizeof(tagNODEDATA) == 12 && sizeof(tagNODEHEADER) == 189 &&
              offsetof(tagNODEHEADER, skipped) == 187);

struct NodeRecord {
    tagNODEHEADER header;
    std::vector<tagNETADDR> keys;
};

uint16_t uiGetNodeRecsPerBlock(uint16_t keysPerRecord);
GlobalBlock packNodeData(const std::vector<NodeRecord>& records, bool cutShort = false);
bool isNodeDataCutShort(HGLOBAL nodeData);
/// The records that are not skipped, without their empty keys. Never reads past a block.
std::vector<NodeRecord> unpackNodeData(HGLOBAL nodeData);

}
