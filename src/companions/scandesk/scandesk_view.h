// SCANDESK's widgets.
#pragma once

#include "platform/types.h"

namespace norvessa::companions {

void attachScandeskView(HWND window);

}
