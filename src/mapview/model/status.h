// The overall status of a map, and what traps do to its colours.
#pragma once

#include "mapview/model/model.h"

namespace norvessa::mapview {

MapStatus overallStatus(const MapModel& model);

enum class TrapColour { Green = 1, Red = 2 };
/// Colours the members with that address; failing those the bridges; failing those the switches.
void vApplyTrapColour(MapModel& model, const tagNETADDR& address, TrapColour colour);

}
