// Filling, sorting and saving a sheet.
#include "popups/sheetd/sheet.h"

#include "platform/text.h"

#include <cmath>
#include <fmt/format.h>
#include <numeric>

namespace norvessa::sheetd {
namespace {

using Style = ui::Grid::Style;

bool isNumeric(uint16_t kind) {
    return kind == CellPercentage || kind == CellCounter;
}

std::optional<double> numberIn(std::string_view text) {
    double number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc{} && end == text.data() + text.size() && std::isfinite(number)
               ? std::optional(number)
               : std::nullopt;
}

/// A text that is no number stays as it is.
std::string cellText(uint16_t kind, std::string text) {
    const auto number = isNumeric(kind) ? numberIn(trim(text)) : std::nullopt;
    if (!number)
        return text;
    const double positive = std::max(0.0, *number);
    return kind == CellPercentage ? fmt::format("{:.3f}", std::min(positive, 100.0))
                                  : fmt::format("{:.0f}", std::min<double>(positive, UINT32_MAX));
}

/// A separator at the very end starts no further piece.
std::vector<std::string> piecesOf(std::string_view text, char separator) {
    std::vector<std::string> pieces = split(text, separator);
    if (!pieces.empty() && pieces.back().empty())
        pieces.pop_back();
    return pieces;
}

/// Without titles, the sheet has as many columns as its widest row.
std::vector<std::string> columnTitles(const tagSHEETREQUEST& request) {
    if (request.flags & SheetTwoColumns)
        return {"", ""};
    if (request.text1)
        return piecesOf(request.text1, '\t');
    size_t count = 1;
    for (const std::string& line : piecesOf(textOf(request.text3), '\n'))
        count = std::max(count, piecesOf(line, '\t').size());
    return std::vector<std::string>(count);
}

}

Sheet::Sheet(const tagSHEETREQUEST& request) : flags_(request.flags), kinds_(1) {
    if (has(SheetTwoColumns))
        flags_ |= SheetUnsorted | SheetNoColumnTitles;
    if (!request.text1)
        flags_ |= SheetNoColumnTitles;
    for (std::string& title : columnTitles(request)) {
        const size_t column = kinds_.size();
        kinds_.push_back(
            column < tagSHEETREQUEST::columnWords && !has(SheetTwoColumns) ? request.columns[column] : 0);
        columns_.push_back({std::move(title), isNumeric(kinds_.back()) ? Style::Number : Style::Text});
    }
    if (has(SheetTwoColumns))
        columns_.front().style = Style::BoldText;
    if (!has(SheetUnsorted))
        columns_.push_back({.hidden = true});
    append(textOf(request.text3), textOf(request.text2));
    if (request.sortColumn != 0)
        sortBy(request.sortColumn);
}

int Sheet::numberOf(const Rows& rows, int position) const {
    return has(SheetUnsorted) ? position : leadingNumber(rows[position - 1].cells.back());
}

void Sheet::write(size_t firstRow, std::string_view lines, std::string_view rowTitles) {
    size_t row = firstRow;
    for (std::string& line : piecesOf(lines, '\n')) {
        if (line.ends_with('\r'))
            line.pop_back();
        if (row == rows_.size())
            rows_.push_back({std::vector<std::string>(columns_.size() + 1)});
        std::vector<std::string>& cells = rows_[row++].cells;
        std::vector<std::string> texts = split(line, '\t');
        texts.resize(dataColumns());
        for (size_t column = 1; column <= dataColumns(); ++column)
            cells[column] = cellText(kinds_[column], std::move(texts[column - 1]));
        if (!has(SheetUnsorted))
            cells.back() = std::to_string(row);
    }
    std::vector<std::string> titles = piecesOf(rowTitles, '\t');
    for (size_t i = 0; i < titles.size() && i < rows_.size(); ++i)
        rows_[i].cells.front() = std::move(titles[i]);
}

void Sheet::append(std::string_view lines, std::string_view rowTitles) {
    write(rows_.size(), lines, rowTitles);
}

void Sheet::rewrite(std::string_view lines, std::string_view rowTitles) {
    write(0, lines, rowTitles);
    if (sortColumn_ != 0)
        sortBy(sortColumn_);
}

std::vector<size_t> Sheet::orderBy(size_t column) const {
    const bool numeric = column > dataColumns() || isNumeric(kinds_[column]);
    std::vector<std::pair<std::optional<double>, std::string_view>> keys;
    for (const ui::Grid::Row& row : rows_)
        keys.emplace_back(numeric ? numberIn(row.cells[column]) : std::nullopt, row.cells[column]);
    std::vector<size_t> order(rows_.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(
        order, [&](size_t a, size_t b) { return column == 0 ? keys[a] < keys[b] : keys[b] < keys[a]; });
    return order;
}

void Sheet::sortBy(size_t column) {
    if (has(SheetUnsorted) || column > columns_.size())
        return;
    Rows sorted;
    for (const size_t row : orderBy(column))
        sorted.push_back(std::move(rows_[row]));
    rows_ = std::move(sorted);
    sortColumn_ = column;
    for (size_t i = 0; i < columns_.size(); ++i)
        columns_[i].marked = i + 1 == column;
}

std::string Sheet::tabDelimited() const {
    std::string text;
    const auto addLine = [&](const std::vector<std::string>& cells) {
        text += fmt::format("{}\n", fmt::join(cells.begin() + has(SheetNoRowTitles), cells.end(), "\t"));
    };
    std::vector<std::string> titles(1);
    for (const ui::Grid::Column& column : columns_)
        titles.push_back(column.title);
    if (!has(SheetNoColumnTitles))
        addLine(titles);
    for (const ui::Grid::Row& row : rows_)
        addLine(row.cells);
    return text;
}

}
