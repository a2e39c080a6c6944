// The maker's Ethernet and token-ring hubs: what NODEDIAG, the popups and node discovery ask of them.
#pragma once

#include "simnet/traffic.h"

namespace norvessa::simnet {

struct Station {
    uint8_t slot = 2;
    uint8_t port = 1;
    MacAddress mac{};
    tagNETADDR address = {};   ///< Ethernet only; may be empty.
    bool interconnect = false; ///< Ethernet only: its port leads to another hub.
};

/// The NMM sits in slot 1, and a host module in each other slot that has a station.
constexpr uint8_t nmmSlot = 1;
/// The source indicator of a hub's one ring.
constexpr uint32_t ringSource = 101001;

/// The agent MIB level that a hub answers: an advanced NMM, one that can represent its flat network,
/// answers at least 400. A new hub is ordinary.
constexpr int ordinaryMibLevel = 399;
constexpr int advancedMibLevel = 400;

/// Makes the device a hub of that `model` of data/device_kinds.txt, which decides its sysObjectID and its
/// medium; an unknown one throws std::invalid_argument. On a ring the stations follow each other in the
/// order given, and the first is the active monitor. Device::set can change any value afterwards but the
/// counters, which move.
void fillHub(Device& device, std::string_view model, std::string_view name,
             const std::vector<Station>& stations);

}
