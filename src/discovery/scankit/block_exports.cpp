// Global blocks for callers that have no other way to make or read them.
#include "discovery/scankit/scankit.h"
#include "platform/memory.h"

namespace norvessa::scankit {

extern "C" {

HGLOBAL HALLOCDISCBLOCK(uint32_t size) {
    return globalAlloc(size);
}

void* LPLOCKDISCBLOCK(HGLOBAL block, uint32_t* size) {
    return globalLockForCaller(block, size);
}

int16_t UIUNLOCKDISCBLOCK(HGLOBAL block) {
    return globalUnlock(block);
}

int16_t UIFREEDISCBLOCK(HGLOBAL block) {
    return globalFree(block);
}
}

}
