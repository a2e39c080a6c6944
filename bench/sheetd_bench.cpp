// Filling a sheet of 10,000 rows, sorting it and painting it.
#include "popups/sheetd/sheetd.h"
#include "shared/sheet_service.h"
#include "support/test_desktop.h"
#include "ui/grid.h"
#include "ui/view.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

namespace norvessa::test {
namespace {

constexpr int rows = 10000;

/// The argument is the number of rows in each request.
void fillAndSort(benchmark::State& state) {
    const TestDesktop desktop;
    ui::startApplication();
    registerProgram(sheetd::sheetdProgram());
    winExec("sheetd");
    const Mailbox client;
    const auto ask = [](tagSHEETREQUEST request) {
        sendMessage(findWindowByTitle(sheetServerTitle), WM_SSPP_SERVICE, 0, toLParam(&request));
    };
    std::vector<std::string> batches(rows / state.range(0));
    for (int row = 0; row < rows; ++row)
        batches[row / state.range(0)] += fmt::format("station {}\t{}\t{}\t{}\tactive\n", row,
                                                     row * 37 % 1000 / 10.0, row * 7919 % 100003, row % 24);

    for (auto _ : state) {
        ask({.kind = SheetCreate,
             .owner = client.window,
             .cx = 600,
             .cy = 400,
             .text1 = "Name\tLoad\tFrames\tPort\tStatus",
             .columns = {0, 0, CellPercentage, CellCounter, CellCounter}});
        for (const std::string& batch : batches)
            ask({.kind = SheetAppend, .slot = 1, .text3 = batch.c_str()});
        const HWND popup = findWindowByClass(sheetd::sheetWindowClass);
        postMessage(popup, ui::WM_GRID_EVENT, sheetd::sheetControl,
                    std::bit_cast<LPARAM>(ui::GridEvent{ui::GridEvent::DoubleClicked, false, 3, 0}));
        sleepFor(1ms);
        ui::widgetOf(popup)->grab();
        if (ui::gridOf(popup, sheetd::sheetControl)->rows().at(rows - 1).cells[3] != "0")
            state.SkipWithError("the sheet is not sorted");
        ask({SheetDestroy, 1});
    }
}
BENCHMARK(fillAndSort)->Arg(rows)->Arg(1)->Unit(benchmark::kMillisecond);

}
}
