// Filling the library's records, for tests, benchmarks and fuzzing.
#pragma once

#include "probeapi/probelnk.h"

#include <initializer_list>
#include <string_view>

namespace norvessa::test {

inline tagPROBETARGET probeTarget(std::string_view host, uint16_t interface = 1) {
    tagPROBETARGET target{.interfaceIndex = interface};
    host.copy(target.host, sizeof target.host - 1);
    return target;
}

inline tagNAMEVALUE nameValues(std::initializer_list<tagNVENTRY> entries) {
    tagNAMEVALUE record{};
    for (const tagNVENTRY& entry : entries)
        record.entries[record.count++] = entry;
    return record;
}

/// A channel on 10.0.0.2 that keeps what one group accepts in a buffer that stops when full.
inline tagCHANNELDESC channelWith(const char* name, const tagCHANNELGROUP& group) {
    return {name, MEDIA_ETHERNET, probeTarget("10.0.0.2"), 1, {group}, 1, 1, 0, 5000, WHEN_FULL_STOP};
}

}
