// NODEDIAG's window on the screen. Includes no Qt.
#pragma once

#include "platform/windows.h"
#include "popups/nodediag/listing.h"

namespace norvessa::nodediag {

/// wParam: the column whose title was clicked.
constexpr MessageId WM_HEADER_CLICKED = WM_USER + 100;

struct Look {
    int fontPoints = 8;
    uint32_t textColour = 0x3F3F3F; ///< Blue, green and red, from high to low.
    int height = 180;
};

/// The listing's columns must be final, and it must outlive the window.
void attachListingView(HWND window, const Listing& listing, const Look& look);
/// What the window shows; null while it shows nothing.
const Listing* listingOf(HWND window);

}
