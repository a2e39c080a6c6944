// PANELD: polls devices for the popup mechanism libraries. Its messages are in shared/popup_server.h.
#pragma once

#include "platform/programs.h"

namespace norvessa::paneld {

Program paneldProgram();

}
