// The one conversion of a template item. Templates are outside text, so none ever reaches printf.
#include "services/launch/command_template.h"

#include "platform/text.h"

#include <fmt/format.h>

namespace norvessa::inline services {
namespace {

// Fills one template item with a text or a number, reading printf's notation itself. expand()
// walks the item and lets parseConversion() read the first conversion it accepts; the caller's
// writer turns the value into text and padded() brings it to the width. Everything else is copied
// as it stands, except that %% becomes a single percent sign.
struct Conversion {
    size_t length = 0;
    bool leftAligned = false;
    char padding = ' ';
    size_t width = 0;
    size_t precision = std::string_view::npos;
    char letter = 's';
};

/// Takes the leading characters that are among `characters` off `text`.
std::string_view takeAny(std::string_view& text, std::string_view characters) {
    const std::string_view taken = text.substr(0, text.find_first_not_of(characters));
    text.remove_prefix(taken.size());
    return taken;
}

/// Capped just above the longest line, which is enough to have the line refused.
size_t takeCount(std::string_view& text) {
    const std::string_view digits = takeAny(text, "0123456789");
    // A number too large to parse counts as SIZE_MAX and is then capped, so an absurd width cannot
    // ask for a huge string.
    return digits.empty() ? 0
                          : std::min(parseNumber<size_t>(digits).value_or(SIZE_MAX), longestCommandLine + 1);
}

/// `text` starts at the percent sign.
std::optional<Conversion> parseConversion(std::string_view text) {
    std::string_view rest = text.substr(1);
    Conversion conversion;
    const std::string_view flags = takeAny(rest, "-0");
    conversion.leftAligned = contains(flags, "-");
    // A minus sign overrides a zero, as in printf: "%-05s" pads with spaces on the right. Zeros
    // also pad texts, so "%05s" turns "ab" into "000ab".
    conversion.padding = !flags.empty() && !conversion.leftAligned ? '0' : ' ';
    conversion.width = takeCount(rest);
    // A point without digits means precision 0, which leaves a text empty; without a point the
    // whole text is used.
    if (!takeAny(rest, ".").empty())
        conversion.precision = takeCount(rest);
    // Length modifiers are skipped, since the value's type is already known.
    takeAny(rest, "lh");
    if (rest.empty() || !contains("sdiuxX", rest.substr(0, 1)))
        return std::nullopt;
    conversion.letter = rest.front();
    // `rest` still begins with the letter, hence the 1. For "%08lX" that is 5 - 1 + 1 = 5, and the
    // value 255 gives "000000FF".
    conversion.length = text.size() - rest.size() + 1;
    return conversion;
}

std::string padded(std::string text, const Conversion& conversion) {
    if (text.size() < conversion.width)
        text.insert(conversion.leftAligned ? text.size() : 0, conversion.width - text.size(),
                    conversion.padding);
    return text;
}

template <class Write>
std::string expand(std::string_view item, Write write) {
    std::string result;
    bool filled = false;
    while (!item.empty()) {
        // Only the first conversion is filled. A later "%s", or an unknown one such as "%n", is
        // copied literally and never reads a missing argument.
        if (const auto conversion = !filled && item.front() == '%' ? parseConversion(item) : std::nullopt) {
            result += padded(write(*conversion), *conversion);
            item.remove_prefix(conversion->length);
            filled = true;
        } else {
            result += item.front();
            // "%%s" is no conversion, because the second percent sign is not an accepted letter.
            // It loses both signs here, adds one, and ends as "%s".
            item.remove_prefix(item.starts_with("%%") ? 2 : 1);
        }
    }
    return result;
}

}

std::string formatTemplateItem(std::string_view item, std::string_view value) {
    return expand(item, [=](const Conversion& how) { return std::string(value.substr(0, how.precision)); });
}

std::string formatTemplateItem(std::string_view item, uint32_t value) {
    // Precision is ignored for numbers, and letters other than x and X, even s, give unsigned
    // decimal.
    return expand(item, [=](const Conversion& how) {
        return how.letter == 'x'   ? fmt::format("{:x}", value)
               : how.letter == 'X' ? fmt::format("{:X}", value)
                                   : std::to_string(value);
    });
}

}
