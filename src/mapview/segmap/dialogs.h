// The zoom dialog and the two legends.
#pragma once

#include "mapview/segmap/frame.h"

namespace norvessa::mapview {

enum class Legend { Symbols, Colours };

void vZoomMap(MapFrame& frame);
void showLegend(HWND owner, Legend legend);

}
