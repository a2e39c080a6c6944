// The widgets of the host platform's window.
#pragma once

#include "platform/types.h"

namespace norvessa::companions {

void attachHostView(HWND window);

}
