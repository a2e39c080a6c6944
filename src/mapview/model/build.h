// Merging a topology reply into a map.
#pragma once

#include "mapview/model/model.h"

namespace norvessa::mapview {

/// A switch that the switch request found: one that was listed, or one that was asked and did not answer.
struct ListedSwitch {
    tagNETADDR address;
    MapStatus status = StatusActive; ///< StatusCritical for one that did not answer.
};

/// Keeps what the operator made of the map, turns red what is no longer reported, and places what is new.
/// False when an element had to be dropped because its list was full; the rest is merged all the same.
[[nodiscard]] bool mergeTopology(MapModel& model, const tagTOPOREPLY& reply,
                                 std::span<const ListedSwitch> switches);

}
