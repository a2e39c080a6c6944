// Small text functions: case, trimming, splitting, numbers and command lines.
#pragma once

#include "platform/bytes.h"

#include <charconv>
#include <optional>

namespace norvessa::inline platform {

std::string toUpper(std::string_view text);
std::string toLower(std::string_view text);
bool equalsNoCase(std::string_view a, std::string_view b);
bool startsWithNoCase(std::string_view text, std::string_view prefix);
inline bool contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

/// Without leading and trailing blanks, tabs and line ends.
std::string_view trim(std::string_view text);
/// Every piece between separators, empty ones too.
std::vector<std::string> split(std::string_view text, char separator);
/// The non-empty pieces between any of the separators.
std::vector<std::string> splitWords(std::string_view text, std::string_view separators = " \t\r\n");
/// Blanks in place of line ends, NULs and Ctrl-Z, which would end a line or a text file for its readers: a
/// value that goes into a line of a text file is written so, and cannot add lines or end the file.
std::string asOneLine(std::string_view text);
/// The trimmed lines of a data file, without empty ones and those that start with '#'.
std::vector<std::string> dataLines(std::string_view text);

/// The whole text as a number that fits T.
template <class T>
std::optional<T> parseNumber(std::string_view text, int base = 10) {
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc{} && end == text.data() + text.size() ? std::optional(value) : std::nullopt;
}
/// The decimal number that the text starts with, after blanks and a sign; 0 when there is none.
int32_t leadingNumber(std::string_view text);

/// Two upper-case digits for each byte, and back. Parsing skips blanks, ':' and '-' between bytes.
std::string toHex(ByteView bytes, std::string_view separator = "");
std::optional<Bytes> parseHex(std::string_view text);

/// Outside text made safe for a log: control characters and bytes above 126 become \xNN.
std::string escapeForLog(std::string_view text);

/// Words are separated by blanks. Double quotes group; inside them, two stand for one.
std::vector<std::string> splitCommandLine(std::string_view line);
/// Quotes a word when needed, so that splitCommandLine gives it back as one word.
std::string quoteArgument(std::string_view word);
std::string joinCommandLine(std::span<const std::string> words);

}
