// How to reach a device, from the description database.
#pragma once

#include "services/devdb/agntbook.h"

namespace norvessa::inline services {

/// The address with its read community and time-out, or the defaults.
inline tagDEVACCESS deviceAccessOf(const tagNETADDR& address) {
    std::string community;
    uint16_t timeout = 0;
    vGetCommunity(address, ParamReadCommunity, community, timeout);
    tagDEVACCESS access{address, timeout};
    access.community = community;
    return access;
}

}
