// The course of a print, with its abort dialog.
#include "mapview/segmap/printing.h"

#include "mapview/segmap/dialog_views.h"
#include "mapview/segmap/page_view.h"
#include "mapview/segmap/strings.h"

namespace norvessa::mapview {
namespace {

/// Before and after the page is drawn: long enough for the dialog to appear and a press to arrive.
constexpr Millis timeToAbort = 100ms;

/// What went wrong, if anything.
std::optional<StringId> print(const MapFrame& frame, const ui::Printer& printer) {
    const auto PRNABORTDLGPROC = [](const MSG& msg) {
        if (msg.message == WM_COMMAND)
            destroyWindow(msg.hwnd);
        return defWindowProc(msg);
    };
    const HWND dialog =
        createWindow({"MapPrintAbort", "Printing In Progress...", PRNABORTDLGPROC, frame.window});
    attachAbortView(dialog);
    showWindow(dialog);
    enableWindow(frame.window, false);
    const auto aborted = [=] { return !isWindow(dialog); };
    const bool printed = printPage(printer, frame, [&] { return !pumpUntil(aborted, timeToAbort); });
    const StringId reason = aborted() ? PrintingAborted : PrintingFailed;
    enableWindow(frame.window, true);
    destroyWindow(dialog);
    return printed ? std::nullopt : std::optional(reason);
}

}

void printMap(MapFrame& frame) {
    const auto printer = ui::defaultPrinter();
    if (frame.program.printing)
        return warn(AlreadyPrinting);
    if (!printer || !printer->hasDriver())
        return warn(NoPrinter);
    frame.program.printing = true;
    const auto failure = print(frame, *printer);
    frame.program.printing = false;
    if (failure && frame.open())
        warn(*failure);
}

void setUpPrinter(MapFrame& frame) {
    if (!ui::defaultPrinter())
        return warn(NoPrinter);
    ui::runPrinterSetup(frame.window, [] { warn(CannotConfigurePrinter); });
}

}
