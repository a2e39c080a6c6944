// A table of texts and check boxes, as program logic sees it. Includes no Qt.
#pragma once

#include "platform/windows.h"

#include <bit>

namespace norvessa::ui {

/// Posted by a grid. wParam: its control number; lParam: a GridEvent.
constexpr MessageId WM_GRID_EVENT = 0x004E;

struct GridEvent {
    enum Kind : uint8_t { Toggled, DoubleClicked, RightClicked };

    Kind kind;
    bool checked; ///< Toggled: the box's new value.
    uint16_t column;
    int32_t row;

    static GridEvent from(LPARAM parameter) { return std::bit_cast<GridEvent>(parameter); }
};

/// Rows and columns count from 1. Row 0 holds the column titles and column 0 the row titles.
class Grid {
public:
    struct Row {
        std::vector<std::string> cells; ///< cells[0] is the row's title.
        bool checked = false;           ///< Shown in the check-box column.
    };
    enum class Style { Text, BoldText, Number, CheckBox };
    struct Column {
        std::string title;
        Style style = Style::Text;
        bool hidden = false;
        bool marked = false; ///< Its title stands out, as that of the sort column.
    };
    enum class Selection { None, OneRow, Rows, Cells };
    struct Size {
        int width;
        int height;
    };

    virtual ~Grid() = default;

    /// columns[0] describes column 1.
    virtual void setColumns(std::vector<Column> columns) = 0;
    /// Replaces every row and clears the selection.
    virtual void setRows(std::vector<Row> rows) = 0;
    virtual const std::vector<Row>& rows() const = 0;
    virtual void showTitles(bool columnTitles, bool rowTitles) = 0;

    virtual void setSelectionMode(Selection mode) = 0;
    virtual void selectAllRows() = 0;
    /// Replaces the selection. `rows` are in ascending order.
    virtual void selectRows(const std::vector<int>& rows) = 0;
    /// Selects that row alone; none for a row that is not there.
    virtual void selectRow(int row) = 0;
    /// In ascending order.
    virtual std::vector<int> selectedRows() const = 0;

    /// Makes a column as wide as its widest text plus that many characters.
    virtual void fitColumn(int column, int margin) = 0;
    /// In pixels: what it takes to show every row and column.
    virtual Size fullSize() const = 0;
};

/// Null when the window has no such grid.
Grid* gridOf(HWND window, uint16_t id);

}
