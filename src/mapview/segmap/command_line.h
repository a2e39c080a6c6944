// SEGMAP's command line.
#pragma once

#include <optional>
#include <string>

namespace norvessa::mapview {

struct MapCommandLine {
    std::string address;
    std::string community;
    std::string title;
};

/// Nothing for an empty line, an unknown option, or a value that is too long.
std::optional<MapCommandLine> iParseMapCommandLine(std::string_view line);

}
