// The watchdog: "watchdog ovhx WINDOW ..." watches HOSTLINK's window and ends with it.
#pragma once

#include "platform/programs.h"

namespace norvessa::companions {

Program watchdogProgram();

}
