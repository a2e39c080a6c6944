// The widgets of the status window and of the selection dialog.
#pragma once

#include "platform/types.h"

namespace norvessa::hostsync {

constexpr uint16_t statusLabel = 100;

void attachStatusView(HWND window);
void attachSelectionView(HWND dialog);

}
