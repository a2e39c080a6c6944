// NODESCAN's window: one status line.
#pragma once

#include "platform/types.h"

namespace norvessa::discovery {

void attachNodescanView(HWND window);

}
