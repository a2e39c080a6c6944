// STATMON's window: its menu, and a line that says what is being polled.
#pragma once

#include "platform/types.h"

namespace norvessa::polling {

constexpr uint16_t summaryLabel = 200;

void attachStatmonView(HWND window, bool withManualItems);

}
