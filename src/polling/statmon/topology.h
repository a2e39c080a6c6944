// The five topology services: which one to ask, and their replies as one list of entries.
#pragma once

#include "polling/statmon/context.h"
#include "services/core/device_kinds.h"
#include "services/devdb/records.h"

namespace norvessa::polling {

constexpr uint16_t unknownDeviceType = 3000;

struct TopologyFormat {
    Service service;
    MediaKind media;
    uint16_t dataSize;
    uint16_t countOffset;
    uint16_t entriesOffset;
    uint16_t entrySize;
    uint16_t addressOffset;
    std::optional<uint16_t> segmentOffset;
    std::optional<uint16_t> chassisOffset;
    std::optional<uint16_t> flagOffset; ///< None: the flag is always 1.
    bool startsFromZeroAddress; ///< The request names IP address 0 at the segment and address offsets.

    PollRequest request(uint16_t id, const tagNETADDR& target, const tagNETADDR& communityOf,
                        Millis timeout) const;
};

/// Null for a service that is no topology service.
const TopologyFormat* findTopologyFormat(uint16_t service);
/// For an NMM. A device type that no series lists also loses its media kind.
const TopologyFormat& formatForNmm(uint16_t deviceType, MediaKind& media);
/// For a station that a sweep asks.
const TopologyFormat& formatForStation(MediaKind media, uint8_t chassisType);

/// Never reads past `data`, whatever its count says. A failed reply has no entries.
std::vector<tagTOPOENTRY> convertTopology(const TopologyFormat& format, const tagHPD& header, ByteView data,
                                          const Trace& trace);

}
