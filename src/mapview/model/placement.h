// Giving new objects a place on the grid, next to those that they are linked to.
#pragma once

#include "mapview/model/model.h"

namespace norvessa::mapview {

/// The corner of the top left cell.
constexpr Point firstPlace{18, 18};

/// The best-connected segment first, and each segment's bridge entries in the order of their segments.
void vOrderSegments(MapModel& model);
/// Moves nothing that has a place, and gives every segment, bridge and switch one.
void vPlaceObjects(MapModel& model);

}
