// SEGMAP's command line.
#include "mapview/segmap/command_line.h"

#include "platform/text.h"

namespace norvessa::mapview {
namespace {

struct Option {
    std::string_view name;
    size_t longest;
    std::string MapCommandLine::*field; ///< Null: accepted and dropped.
};
constexpr Option options[] = {{"-n", 25, &MapCommandLine::address},
                              {"-r", 26, &MapCommandLine::community},
                              {"-v", 40, &MapCommandLine::title},
                              {"-h", 40, nullptr},
                              {"-t", 8, nullptr},
                              {"-w", 26, nullptr}};

}

std::optional<MapCommandLine> iParseMapCommandLine(std::string_view line) {
    const auto words = splitCommandLine(line);
    MapCommandLine parsed;
    for (std::string_view rest : words) {
        // What a value has beyond its length is read as the next item.
        do {
            const auto option = std::ranges::find(options, rest.substr(0, 2), &Option::name);
            if (option == std::end(options))
                return std::nullopt;
            const std::string_view value = rest.substr(2, option->longest);
            if (option->field)
                parsed.*option->field = value;
            rest.remove_prefix(2 + value.size());
        } while (!rest.empty());
    }
    return words.empty() ? std::nullopt : std::optional(parsed);
}

}
