// Comma-separated values as in RFC 4180.
#pragma once

#include <string>
#include <vector>

namespace norvessa::launcher {

struct CsvRow {
    size_t line = 0; ///< Where the row starts, from 1.
    std::vector<std::string> cells;
    bool wellFormed = true;
};

/// Empty lines give no row.
std::vector<CsvRow> parseCsv(std::string_view text);
std::string csvLine(const std::vector<std::string>& cells);

}
