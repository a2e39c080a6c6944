// The topology of a flat network, as the topology servers report it to the map.
#pragma once

#include "shared/net_address.h"

namespace norvessa::inline shared {

/// A status, which is also the colour that shows it.
enum MapStatus : uint8_t {
    StatusBlack = 0,
    StatusUnknown = 1,
    StatusActive = 2,
    StatusStandby = 3,
    StatusFaultBelow = 4,
    StatusCritical = 5, ///< Also: missing from the last reply.
    StatusChanged = 6,
    StatusWhite = 7,
    StatusTrapRed = 8,
};

/// Also the type of a port that leads to such a segment.
enum SegmentType : uint8_t {
    SegmentPlaceholder = 0,
    SegmentEthernet = 2,
    SegmentRing4 = 3,
    SegmentRing16 = 4,
    SegmentLoop = 5,
    SegmentWideLoop = 6,
    SegmentRemote = 7,
};

enum BridgeType : uint8_t {
    BridgePlaceholder = 0, ///< Carries the one segment of a network without bridges.
    BridgeUnknown = 1,
    BridgeLocal = 2,
    BridgeRemote = 3,
    BridgeEtherSwitch = 4,
    BridgeRouting = 97,
    BridgeTranslating = 98,
    BridgeLocalRing = 99,
};

enum TopologyStatus : uint8_t { TopologyNormal = 0, TopologyChanged = 1, TopologyAbnormal = 2 };

/// Every count of a reply and of a map file is one byte.
constexpr size_t mostMapElements = 255;

#pragma pack(push, 1)
struct tagTOPOPORT {
    uint8_t byte0 = 0;
    SegmentType type = SegmentPlaceholder;
    MapStatus segmentStatus = StatusActive;
    tagNETADDR segment;
    uint8_t byte14 = 0;
    uint16_t ring = 0;
    tagNETADDR attached; ///< The hub that the port is plugged into.
    uint8_t slot = 0;
    uint8_t number = 0;
    uint8_t moduleType = 0;
};
#pragma pack(pop)
static_assert(sizeof(tagTOPOPORT) == 31);

struct TopoBridge {
    uint8_t kind = 0;
    tagNETADDR address;
    MacAddress mac{};
    BridgeType type = BridgeLocal;
    MapStatus status = StatusActive;
    std::vector<tagTOPOPORT> ports;
};

struct TopoSegment {
    tagNETADDR address;
    std::vector<tagNETADDR> members;
};

struct tagTOPOREPLY {
    uint32_t timeStamp = 0;
    uint16_t media = 0;
    TopologyStatus status = TopologyNormal;
    std::vector<TopoBridge> bridges;
    std::vector<TopoSegment> segments;
};

/// As much of a list as a one-byte count can announce.
template <class T>
std::span<const T> countable(const std::vector<T>& list) {
    return std::span(list).first(std::min(list.size(), mostMapElements));
}

}
