// Comma-separated values.
#include "launcher/csv.h"

#include "platform/files.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace norvessa::launcher {
namespace {

/// Takes one cell from the front of `text`, leaving the comma or line end that follows it.
std::string takeCell(std::string_view& text, bool& wellFormed) {
    std::string cell;
    const bool quoted = text.starts_with('"');
    while (text.starts_with('"')) {
        const size_t closing = text.find('"', 1);
        wellFormed = wellFormed && closing != text.npos;
        cell += text.substr(1, closing - 1);
        text.remove_prefix(closing == text.npos ? text.size() : closing + 1);
        if (text.starts_with('"'))
            cell += '"';
    }
    const std::string_view rest = text.substr(0, text.find_first_of(",\n"));
    text.remove_prefix(rest.size());
    wellFormed = wellFormed && (!quoted || trim(rest).empty());
    return quoted ? cell : std::string(trim(rest));
}

}

std::vector<CsvRow> parseCsv(std::string_view stored) {
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    constexpr char endOfText = '\x1A';
    stored.remove_prefix(stored.starts_with(byteOrderMark) ? byteOrderMark.size() : 0);
    // Ctrl-Z may end the file. One before that would hide the rows after it from a reader in text mode, so
    // it is read here as a part of its row, which is then a bad one.
    stored = stored.substr(0, stored.find_last_not_of(endOfText) + 1);
    std::string whole;
    for (size_t i = 0; i < stored.size(); ++i)
        if (stored.substr(i, 2) != "\r\n")
            whole += stored[i];
    std::vector<CsvRow> rows;
    size_t line = 1;
    for (std::string_view text = whole; !text.empty();) {
        CsvRow row{line};
        const std::string_view start = text;
        for (bool more = true; more;) {
            row.cells.push_back(takeCell(text, row.wellFormed));
            more = text.starts_with(',');
            text.remove_prefix(text.empty() ? 0 : 1);
        }
        const std::string_view taken = start.substr(0, start.size() - text.size());
        line += std::ranges::count(taken, '\n');
        row.holdsEndOfText = contains(taken, std::string_view(&endOfText, 1));
        if (row.cells.size() > 1 || !row.cells.front().empty() || !row.wellFormed || row.holdsEndOfText)
            rows.push_back(std::move(row));
    }
    return rows;
}

std::string csvLine(const std::vector<std::string>& cells) {
    std::vector<std::string> written;
    for (const std::string& cell : cells) {
        const bool plain = cell.find_first_of(",\"\r\n") == cell.npos && trim(cell) == cell;
        written.push_back(plain ? cell : fmt::format("\"{}\"", fmt::join(split(cell, '"'), "\"\"")));
    }
    return fmt::format("{}\n", fmt::join(written, ","));
}

}
