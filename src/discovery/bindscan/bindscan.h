// BINDSCAN: finds NetWare servers, IPX segments and IPX devices for the discovery client.
#pragma once

#include "platform/programs.h"

namespace norvessa::bindscan {

Program bindscanProgram();

}
