// The component locator, which names a part of a device.
#pragma once

#include "shared/net_address.h"

namespace norvessa::inline shared {

#pragma pack(push, 1)
struct tagCOMPLOCATOR {
    uint32_t lIndex = 0;
    uint8_t bSlot = 0;
    uint8_t bPort = 0;
    MacAddress abMac{};
    tagNETADDR naAddress;
    uint8_t reserved23[16] = {};
    uint32_t lSrcInd = 0;
    uint8_t reserved43[6] = {};
    uint8_t bIndex = 0;
    uint16_t reserved50 = 0;
};
#pragma pack(pop)
static_assert(sizeof(tagCOMPLOCATOR) == 52 && offsetof(tagCOMPLOCATOR, lSrcInd) == 39);

}
