// Comma-separated values as in RFC 4180.
#pragma once

#include <string>
#include <vector>

namespace norvessa::launcher {

struct CsvRow {
    size_t line = 0; ///< Where the row starts, from 1.
    std::vector<std::string> cells;
    bool wellFormed = true;
    /// A Ctrl-Z, which would end the file for the suite's other readers, stands in the row.
    bool holdsEndOfText = false;
};

/// Empty lines give no row. Ctrl-Z ends the file only as its last bytes.
std::vector<CsvRow> parseCsv(std::string_view text);
std::string csvLine(const std::vector<std::string>& cells);

}
