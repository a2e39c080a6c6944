// ROLEPICK: the agent that serves a capability for a map object.
//
// The device kind table says which classes of device serve a capability on a medium; the device database
// says which class a device has.
#pragma once

#include "shared/net_address.h"

namespace norvessa::inline services {

enum PickStatus : int {
    PickNone = -1,
    PickUnverified = 0, ///< The database does not know what the device is, so it is left to try.
    PickFound = 1,
};

/// Which of a chassis's agents is meant; 0 and 0 is the one that answers at the address.
struct AgentNumbers {
    uint16_t s = 0;
    uint16_t I = 0;
};

/// Keeps `address` when that device serves the capability or is not known. Otherwise replaces it by a device
/// of the same network that does, an advanced agent for choice.
PickStatus iPickAgent(uint16_t media, std::string_view capability, tagNETADDR& address,
                      AgentNumbers& numbers);
void vPickAgentAddr(uint16_t media, std::string_view capability, tagNETADDR& address);

}
