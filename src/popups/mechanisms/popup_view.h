// The widgets of a popup. Includes no Qt.
#pragma once

#include "popups/mechanisms/popup.h"

namespace norvessa::mechanisms {

void attachPopupView(HWND window, const Popup& popup);
/// Puts the window just below a rectangle of its owner.
void placePopup(HWND window, const tagPOPUPRECT& ownerRect);

}
