// MAPFEED: serves the queued topology requests by starting the matching topology server.
#pragma once

#include "platform/programs.h"

namespace norvessa::mapview {

Program mapfeedProgram();

}
