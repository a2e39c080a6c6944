// norvessa devices import FILE, and norvessa devices list.
#pragma once

#include "platform/programs.h"

namespace norvessa::launcher {

Program devicesProgram();

}
