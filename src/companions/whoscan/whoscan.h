// whoscan: gives nameless stations the sysName that they answer with.
#pragma once

#include "platform/programs.h"

namespace norvessa::companions {

Program whoscanProgram();

}
