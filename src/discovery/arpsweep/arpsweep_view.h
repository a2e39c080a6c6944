// ARPSWEEP's window: the progress list.
#pragma once

#include "platform/types.h"

namespace norvessa::discovery::arp {

void attachProgressView(HWND window);

}
