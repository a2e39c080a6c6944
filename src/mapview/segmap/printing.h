// The Print and Printer SetUp commands.
#pragma once

#include "mapview/segmap/frame.h"

namespace norvessa::mapview {

void printMap(MapFrame& frame);
void setUpPrinter(MapFrame& frame);

}
