// Taking objects out of a map.
#pragma once

#include "mapview/model/model.h"

namespace norvessa::mapview {

/// Also drops the bridge entries that name it, and renumbers the rest.
void vRemoveBridge(MapModel& model, size_t index);
/// Also drops the ports that lead to it.
void vRemoveSegment(MapModel& model, size_t index);
/// Removes the unknown bridges and segments that no longer join anything.
void vCleanUpMap(MapModel& model);
/// Every red object, what that leaves without meaning, and every missing link.
void removeAllRed(MapModel& model);

}
