// kardel -nADDRESS -cWINDOW -iMESSAGE,N (both in hexadecimal): reports a switch's table of switches.
#pragma once

#include "platform/programs.h"

namespace norvessa::companions {

Program kardelProgram();

}
