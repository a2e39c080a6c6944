// The cells of one sheet, and their order.
#pragma once

#include "shared/sheet_service.h"
#include "ui/grid.h"

namespace norvessa::sheetd {

/// A client's text, which may be absent.
inline std::string_view textOf(const char* text) {
    return text ? text : "";
}

/// Column 0 holds the row titles. A sheet that can be sorted ends with a hidden key column, which says as
/// which row the client gave each one.
class Sheet {
public:
    using Rows = std::vector<ui::Grid::Row>;

    explicit Sheet(const tagSHEETREQUEST& request);

    bool has(SheetFlag flag) const { return (flags_ & flag) != 0; }
    /// From column 1.
    const std::vector<ui::Grid::Column>& columns() const { return columns_; }
    const Rows& rows() const { return rows_; }
    /// The client's number for a row that stands at `position` (from 1) of `rows`.
    int numberOf(const Rows& rows, int position) const;

    void append(std::string_view lines, std::string_view rowTitles);
    /// Line i replaces row i, and the sheet is sorted again.
    void rewrite(std::string_view lines, std::string_view rowTitles);
    /// Data columns descend; the row titles ascend.
    void sortBy(size_t column);

    std::string tabDelimited() const;

private:
    size_t dataColumns() const { return kinds_.size() - 1; }
    void write(size_t firstRow, std::string_view lines, std::string_view rowTitles);
    /// The rows' indexes in the order that the column gives them.
    std::vector<size_t> orderBy(size_t column) const;

    uint32_t flags_;
    std::vector<uint16_t> kinds_; ///< From column 0 to the last data column.
    std::vector<ui::Grid::Column> columns_;
    Rows rows_;
    size_t sortColumn_ = 0;
};

}
