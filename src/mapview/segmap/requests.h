// Asking for a map's topology and its switches, and building the map when both have answered.
#pragma once

#include "services/layoutq/layoutq.h"
#include "shared/net_address.h"

namespace norvessa::mapview {

struct MapFrame;

struct PendingRequest {
    uint16_t handle = 0;
    GlobalBlock access{};
    int pollsLeft = 0;
};

struct MapRequests {
    std::optional<PendingRequest> topology;
    GlobalBlock topologyReply{};

    std::optional<PendingRequest> switchTable;
    std::vector<tagNETADDR> candidates; ///< The switches to ask, one after another until one answers.
    size_t candidatesAsked = 0;
    std::vector<tagNETADDR> silentSwitches; ///< The candidates asked that gave no answer.
    std::vector<tagNETADDR> reportedSwitches;
};

/// Starts both requests.
void vSendTopoRequest(MapFrame& frame, TopoMode mode);
void onRequestTimer(MapFrame& frame, uint16_t timer);
void cancelRequests(MapFrame& frame);

}
