// Small text functions: case, trimming, splitting, numbers and command lines.
#include "platform/text.h"

#include <fmt/format.h>

namespace norvessa::inline platform {
namespace {

constexpr std::string_view blanks = " \t\r\n";

char upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
char lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}

std::string toUpper(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), upper);
    return result;
}

std::string toLower(std::string_view text) {
    std::string result(text);
    std::ranges::transform(result, result.begin(), lower);
    return result;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, {}, upper, upper);
}

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return equalsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string_view trim(std::string_view text) {
    const size_t first = text.find_first_not_of(blanks);
    return first == text.npos ? "" : text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    for (size_t end; (end = text.find(separator)) != text.npos; text.remove_prefix(end + 1))
        pieces.emplace_back(text.substr(0, end));
    pieces.emplace_back(text);
    return pieces;
}

std::vector<std::string> splitWords(std::string_view text, std::string_view separators) {
    std::vector<std::string> words;
    for (size_t start = text.find_first_not_of(separators); start != text.npos;) {
        const size_t end = text.find_first_of(separators, start);
        words.emplace_back(text.substr(start, end - start));
        start = text.find_first_not_of(separators, end);
    }
    return words;
}

std::vector<std::string> dataLines(std::string_view text) {
    std::vector<std::string> lines;
    for (const std::string& raw : split(text, '\n'))
        if (const std::string_view line = trim(raw); !line.empty() && line.front() != '#')
            lines.emplace_back(line);
    return lines;
}

int32_t leadingNumber(std::string_view text) {
    const long long value = std::strtoll(std::string(text).c_str(), nullptr, 10);
    return static_cast<int32_t>(std::clamp<long long>(value, INT32_MIN, INT32_MAX));
}

std::string toHex(ByteView bytes, std::string_view separator) {
    return fmt::format("{:02X}", fmt::join(bytes, separator));
}

std::optional<Bytes> parseHex(std::string_view text) {
    Bytes bytes;
    for (const std::string& run : splitWords(text, " \t\r\n:-")) {
        for (size_t i = 0; i < run.size(); i += 2) {
            const auto byte = parseNumber<uint8_t>(std::string_view(run).substr(i, 2), 16);
            if (!byte || i + 1 == run.size())
                return std::nullopt;
            bytes.push_back(*byte);
        }
    }
    return bytes;
}

std::string asOneLine(std::string_view text) {
    std::string line(text);
    std::ranges::replace_if(
        line, [](char c) { return c == '\r' || c == '\n' || c == '\0' || c == '\x1A'; }, ' ');
    return line;
}

std::string escapeForLog(std::string_view text) {
    std::string result;
    for (const uint8_t c : asBytes(text))
        result += c >= ' ' && c <= '~' ? std::string(1, static_cast<char>(c)) : fmt::format("\\x{:02X}", c);
    return result;
}

std::vector<std::string> splitCommandLine(std::string_view line) {
    std::vector<std::string> words;
    bool inWord = false;
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        if (!quoted && blanks.find(line[i]) != blanks.npos) {
            inWord = false;
            continue;
        }
        if (!inWord)
            words.emplace_back();
        inWord = true;
        if (line[i] != '"')
            words.back() += line[i];
        else if (quoted && line.substr(i, 2) == "\"\"")
            words.back() += line[++i];
        else
            quoted = !quoted;
    }
    return words;
}

std::string quoteArgument(std::string_view word) {
    if (!word.empty() && word.find_first_of(" \t\r\n\"") == word.npos)
        return std::string(word);
    return fmt::format("\"{}\"", fmt::join(split(word, '"'), "\"\""));
}

std::string joinCommandLine(std::span<const std::string> words) {
    std::string line;
    for (const std::string& word : words)
        line += (line.empty() ? "" : " ") + quoteArgument(word);
    return line;
}

}
