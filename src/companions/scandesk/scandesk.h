// SCANDESK: the discovery client. It starts BINDSCAN and stores what that finds.
#pragma once

#include "platform/programs.h"

namespace norvessa::companions {

enum ScandeskControl : uint16_t { ScandeskStart = 101, ScandeskStatus, ScandeskList };

Program scandeskProgram();

}
