// SEGMAP: shows each flat network as a map in a window of its own.
#pragma once

#include "platform/programs.h"

namespace norvessa::mapview {

Program segmapProgram();

}
