// NODESCAN: finds the end stations behind each hub.
#pragma once

#include "platform/programs.h"

namespace norvessa::discovery {

Program nodescanProgram();

constexpr uint16_t nodescanStatusLine = 100;

}
