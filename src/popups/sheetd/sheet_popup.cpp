// The requests and events of one popup.
#include "popups/sheetd/sheet_popup.h"

#include "platform/files.h"
#include "popups/sheetd/sheet_view.h"
#include "popups/sheetd/sheetd.h"
#include "ui/controls.h"

#include <set>

namespace norvessa::sheetd {
namespace {

using Selection = ui::Grid::Selection;

/// Many requests in a row then cost one refill of the grid.
constexpr MessageId WM_REFILL = WM_USER + 100;

constexpr std::pair<SheetFlag, Selection> selectionModes[] = {{SheetSelectRows, Selection::Rows},
                                                              {SheetSelectOneRow, Selection::OneRow},
                                                              {SheetSelectCells, Selection::Cells},
                                                              {SheetSelectFreely, Selection::Rows}};

/// Characters beyond a column's widest text.
enum Margin { DataMargin = 3, EmptyTitlesMargin = 4, TitlesMargin = 9, LabelMargin = 5, ValueMargin = 1 };

}

std::shared_ptr<SheetPopup> SheetPopup::open(const tagSHEETREQUEST& request) {
    if (!isWindow(request.owner))
        return nullptr;
    const auto popup = std::make_shared<SheetPopup>(request);
    const HWND window = popup->window_ =
        createWindow({std::string(sheetWindowClass), "",
                      [popup](const MSG& msg) { return popup->handle(msg); }, request.owner});
    if (window == 0)
        return nullptr;
    attachSheetView(window);
    const Sheet& sheet = popup->sheet_;
    ui::Grid& grid = popup->grid();
    grid.showTitles(!sheet.has(SheetNoColumnTitles), !sheet.has(SheetNoRowTitles));
    for (const auto& [flag, mode] : selectionModes)
        if (sheet.has(flag))
            grid.setSelectionMode(mode);
    if (sheet.has(SheetAllSelected))
        grid.selectAllRows();
    placeSheet(window, request);
    showWindow(window);
    ui::raiseWindow(window);
    return popup;
}

void SheetPopup::changed() {
    if (!std::exchange(gridIsStale_, true))
        postMessage(window_, WM_REFILL);
}

ui::Grid& SheetPopup::grid() {
    ui::Grid& grid = *ui::gridOf(window_, sheetControl);
    if (!std::exchange(gridIsStale_, false))
        return grid;
    std::set<int> selected; // The selection follows its rows to their new places.
    for (const int row : grid.selectedRows())
        selected.insert(sheet_.numberOf(grid.rows(), row));
    grid.setColumns(sheet_.columns());
    grid.setRows(sheet_.rows());
    fitColumns(grid);
    std::vector<int> rows;
    for (int row = 1; row <= std::ssize(sheet_.rows()); ++row)
        if (selected.contains(sheet_.numberOf(sheet_.rows(), row)))
            rows.push_back(row);
    grid.selectRows(rows);
    return grid;
}

void SheetPopup::fitColumns(ui::Grid& grid) const {
    const bool titled =
        std::ranges::any_of(sheet_.rows(), [](const auto& row) { return !row.cells.front().empty(); });
    grid.fitColumn(0, titled ? TitlesMargin : EmptyTitlesMargin);
    for (int column = 1; column <= std::ssize(sheet_.columns()); ++column)
        if (!sheet_.columns()[column - 1].hidden)
            grid.fitColumn(column, !sheet_.has(SheetTwoColumns) ? DataMargin
                                   : column == 1                ? LabelMargin
                                                                : ValueMargin);
}

std::vector<int> SheetPopup::firstSelectedRows() {
    std::vector<int> rows = grid().selectedRows();
    rows.resize(std::min(rows.size(), tagSHEETREQUEST::columnWords));
    return rows;
}

void SheetPopup::reportSelection(tagSHEETREQUEST& request) {
    const std::vector<int> rows = firstSelectedRows();
    for (size_t i = 0; i < tagSHEETREQUEST::columnWords; ++i)
        request.columns[i] = i < rows.size() ? sheet_.numberOf(sheet_.rows(), rows[i]) : 0;
}

void SheetPopup::reportSize(tagSHEETREQUEST& request) {
    const ui::Grid::Size size = grid().fullSize();
    request.cx = static_cast<int16_t>(std::min(size.width, INT16_MAX));
    request.cy = static_cast<int16_t>(std::min(size.height, INT16_MAX));
}

bool SheetPopup::serve(tagSHEETREQUEST& request) {
    if (!isWindow(window_))
        return false;
    switch (request.kind) {
    case SheetMove:
    case SheetResize:
        if (request.cx <= 0 || request.cy <= 0)
            return false;
        placeSheet(window_, request);
        return true;
    case SheetShow: showWindow(window_); return true;
    case SheetHide: showWindow(window_, Show::Hidden); return true;
    case SheetAppend:
    case SheetRewrite:
        if (!request.text3)
            return false;
        (sheet_.*(request.kind == SheetAppend ? &Sheet::append : &Sheet::rewrite))(textOf(request.text3),
                                                                                   textOf(request.text2));
        changed();
        return true;
    case SheetGetSelection: reportSelection(request); return true;
    case SheetGetSize: reportSize(request); return true;
    case SheetSave:
        return !textOf(request.text1).empty() &&
               replaceFile(textOf(request.text1), toTextMode(sheet_.tabDelimited()));
    case SheetPrint: return !textOf(request.text1).empty() && printSheet(sheet_, textOf(request.text1));
    default: return false;
    }
}

LRESULT SheetPopup::handle(const MSG& msg) {
    if (msg.message == WM_REFILL)
        grid();
    else if (msg.message == ui::WM_GRID_EVENT)
        handleEvent(ui::GridEvent::from(msg.lParam));
    else if (msg.message == WM_COMMAND && (msg.wParam == ui::IDOK || msg.wParam == ui::IDCANCEL))
        destroyWindow(window_);
    return defWindowProc(msg);
}

void SheetPopup::handleEvent(const ui::GridEvent& event) {
    if (event.kind == ui::GridEvent::DoubleClicked && event.row == 0) {
        sheet_.sortBy(event.column);
        changed();
    } else if (event.kind == ui::GridEvent::RightClicked && event.column == 0 &&
               std::ranges::count(firstSelectedRows(), event.row) > 0) {
        sendMessage(owner_, WM_SSPP_SERVICE, 0, event.row);
    }
}

}
