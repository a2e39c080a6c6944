// The zoom dialog and the two legends.
#include "mapview/segmap/dialogs.h"

#include "mapview/segmap/dialog_views.h"
#include "mapview/segmap/numbers.h"
#include "ui/controls.h"

namespace norvessa::mapview {
namespace {

// Puts up modal dialogs that end through endOnButton, which hands the number of the pressed button
// to runModal as its result. The zoom dialog follows its checked button with each command but
// writes to the frame only after OK; a legend ignores the result.
LRESULT endOnButton(const MSG& msg) {
    if (msg.message == WM_COMMAND && (msg.wParam == ui::IDOK || msg.wParam == ui::IDCANCEL))
        ui::endDialog(msg.hwnd, msg.wParam);
    return defWindowProc(msg);
}

}

void vZoomMap(MapFrame& frame) {
    Zoom chosen = frame.view.zoom;
    const auto DLGPROCZOOM = [&](const MSG& msg) {
        for (uint16_t button = FirstZoomButton; const Zoom zoom : zoomScales)
            if (msg.message == WM_COMMAND && ui::isItemChecked(msg.hwnd, button++))
                chosen = zoom;
        return endOnButton(msg);
    };
    const HWND dialog = createWindow({"MapZoom", "Zoom", DLGPROCZOOM, frame.window});
    attachZoomView(dialog);
    // The buttons are numbered in the order of zoomScales, so the third scale belongs to
    // FirstZoomButton + 2. The window procedure counts along the table in the same way.
    const uint16_t current = FirstZoomButton + (std::ranges::find(zoomScales, chosen) - zoomScales);
    ui::checkItem(dialog, current, true);
    ui::focusItem(dialog, current);
    if (ui::runModal(dialog) == ui::IDOK)
        frame.view.zoom = chosen;
}

void showLegend(HWND owner, Legend legend) {
    const bool symbols = legend == Legend::Symbols;
    const HWND dialog =
        createWindow({"MapLegend", symbols ? "Symbols Legend" : "Color Legend", endOnButton, owner});
    symbols ? attachSymbolLegendView(dialog) : attachColourLegendView(dialog);
    ui::runModal(dialog);
}

}
