// NODETAP: the server that reports the stations behind a hub, for NODESCAN and MAPFEED.
#pragma once

#include "platform/programs.h"

namespace norvessa::companions {

Program nodetapProgram();

}
