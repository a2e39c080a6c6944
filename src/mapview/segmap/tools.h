// The commands that start another program for the selected object.
#pragma once

#include "mapview/segmap/frame.h"

namespace norvessa::mapview {

/// A fixed tool, a matrix command or a configured entry. Any other command does nothing.
void runTool(MapFrame& frame, uint16_t command);

}
