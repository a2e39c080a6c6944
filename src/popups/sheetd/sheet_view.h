// A sheet on the screen and on paper. Includes no Qt.
#pragma once

#include "popups/sheetd/sheet.h"

namespace norvessa::sheetd {

void attachSheetView(HWND window);
/// Keeps the window's size when the request gives none.
void placeSheet(HWND window, const tagSHEETREQUEST& place);

/// On the default printer, with `header` on every page.
[[nodiscard]] bool printSheet(const Sheet& sheet, std::string_view header);

}
