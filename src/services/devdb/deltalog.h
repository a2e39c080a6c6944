// DELTALOG: the device database's log of added, renamed, reclassified and deleted devices.
//
// It has one reader, who holds the write lock while the log is open. Closing drops the changes that were
// read, and those that the reader made meanwhile, so that they do not come back to it as new work.
#pragma once

#include "services/devdb/records.h"

namespace norvessa::inline services {

#pragma pack(push, 1)
struct tagDELTAREC {
    DEVRECID device = 0;
    tagNETADDR address;
    uint16_t type = 0; ///< A DbChange.
    uint8_t reserved[7] = {};
};
#pragma pack(pop)
static_assert(sizeof(tagDELTAREC) == 24);

[[nodiscard]] bool bOpenDeltaLog(HDEVDB db);
void vCloseDeltaLog(HDEVDB db);
/// The present calendar time while changes are unread, else 0.
[[nodiscard]] bool bGetDeltaLogState(HDEVDB db, uint32_t& lastChange);
bool bFirstDelta(HDEVDB db, tagDELTAREC& change);
bool bNextDelta(HDEVDB db, tagDELTAREC& change);

}
