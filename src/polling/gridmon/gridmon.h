// GRIDMON: switches polling on or off for each representative NMM and each device of the poll list.
#pragma once

#include "platform/programs.h"

namespace norvessa::polling {

Program gridmonProgram();

enum GridmonControl : uint16_t { PollGrid = 101, SaveButton, CloseButton };

}
