// A borderless window that a grid fills.
#include "popups/sheetd/sheet_view.h"

#include "popups/sheetd/sheetd.h"
#include "ui/grid_view.h"
#include "ui/view.h"

#include <QVBoxLayout>

namespace norvessa::sheetd {
namespace {

constexpr QSize firstSize{200, 80};
constexpr const char* look = "QTableView { font: 8pt Arial; background: rgb(128, 128, 128); }"
                             "QHeaderView { font: 8pt Arial; }"
                             "QTableView::item { color: black; background: white; }"
                             "QTableView::item:alternate { background: rgb(232, 232, 232); }"
                             "QTableView::item:selected { color: white; background: rgb(0, 0, 127); }";

}

void attachSheetView(HWND window) {
    auto& dialog = ui::attach<ui::Dialog>(window);
    dialog.setWindowFlag(Qt::FramelessWindowHint);
    QTableView* const grid = ui::makeGrid(window, sheetControl);
    auto* const layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins({});
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    layout->addWidget(grid);
    grid->setMinimumSize(1, 1);
    grid->setStyleSheet(look);
    grid->ensurePolished(); // Columns are measured in its font.
    dialog.resize(firstSize);
}

void placeSheet(HWND window, const tagSHEETREQUEST& place) {
    QWidget& widget = *ui::widgetOf(window);
    const QSize size(place.cx, place.cy);
    widget.setGeometry(QRect(QPoint(place.x, place.y), size.isEmpty() ? widget.size() : size));
}

}
