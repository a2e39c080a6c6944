// Filling in the items of a [Command Line] template.
//
// Split the template with splitCommandLine, fill in each word here, and write each result with
// quoteArgument (or joinCommandLine). Whatever a value holds, it then stays inside its own argument.
#pragma once

#include <cstdint>
#include <string>

namespace norvessa::inline services {

constexpr std::string_view commandLineSection = "Command Line";
constexpr size_t longestCommandLine = 511;

/// The item with its first conversion (%s, %d, %i, %u, %x or %X, with an optional '-' or '0', a width, a
/// precision for texts, and l or h) replaced by the value. "%%" is a percent sign; anything else stays as it
/// is. A text is inserted as it stands whatever the conversion, and a number under %s in decimal.
std::string formatTemplateItem(std::string_view item, std::string_view value);
std::string formatTemplateItem(std::string_view item, uint32_t value);

}
