// Any text as an INI file. The reader gives every setting that the file's lines hold, as a plain reading of
// those lines finds them here; a key that is set reads back as it was set, a key that is removed stays gone,
// and after a save the file's lines, and the reader, give every other setting as it was, and what follows
// the Ctrl-Z that ends the file is still there. A save that changes nothing writes the file as it was.
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "require.h"
#include "support/test_desktop.h"

#include <map>

using namespace norvessa;
using norvessa::fuzz::require;

namespace {

/// Names without regard to case, in ASCII.
using Settings = std::map<std::pair<std::string, std::string>, std::string>;

constexpr std::string_view blanks = " \t";

std::string_view trimmed(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(blanks), text.size()));
    return text.substr(0, text.find_last_not_of(blanks) + 1);
}

std::string lower(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return result;
}

/// The settings in the lines of a stored file, read as this oracle's own rules say, not by the reader: the
/// file ends at Ctrl-Z; a line at CR LF, CR, LF or NUL; blanks are spaces and tabs. A line is a comment
/// (";" or "#" first), a section ("[name]", the rest ignored), "key=value", or nothing. A value wholly in
/// quotes loses them, and of keys of the same name the first counts.
Settings linesOf(std::string_view stored) {
    stored = stored.substr(0, stored.find('\x1A'));
    if (stored.starts_with("\xEF\xBB\xBF")) // A byte order mark is no part of the first line.
        stored.remove_prefix(3);
    Settings settings;
    std::string section;
    while (!stored.empty()) {
        const size_t end = std::min(stored.find_first_of(std::string_view("\r\n\0", 3)), stored.size());
        const std::string_view line = trimmed(stored.substr(0, end));
        stored.remove_prefix(std::min(end + (stored.substr(end, 2) == "\r\n" ? 2 : 1), stored.size()));
        if (line.empty() || line.starts_with(';') || line.starts_with('#'))
            continue;
        if (line.starts_with('[')) {
            if (const size_t close = line.find(']'); close != line.npos)
                section = lower(trimmed(line.substr(1, close - 1)));
            continue;
        }
        const size_t equals = line.find('=');
        if (equals == line.npos || equals == 0)
            continue;
        std::string_view value = trimmed(line.substr(equals + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        settings.emplace(std::pair(section, lower(trimmed(line.substr(0, equals)))), value);
    }
    return settings;
}

Settings settingsOf(const IniFile& ini) {
    Settings settings;
    for (const std::string& section : ini.sections())
        for (const std::string& key : ini.keys(section)) {
            const auto value = ini.find(section, key);
            require(value.has_value());
            ini.number(section, key, 0);
            settings[{lower(section), lower(key)}] = *value;
        }
    return settings;
}

/// A finding shows the settings that differ, escaped.
void requireSame(const Settings& found, const Settings& expected) {
    if (found == expected)
        return;
    for (const auto& [settings, label] : {std::pair(&found, "found"), std::pair(&expected, "expected")})
        for (const auto& [name, value] : *settings)
            std::fprintf(stderr, "%s [%s] %s=%s\n", label, escapeForLog(name.first).c_str(),
                         escapeForLog(name.second).c_str(), escapeForLog(value).c_str());
    require(false);
}

/// The file from its first Ctrl-Z on; empty when it has none.
std::string_view afterEnd(std::string_view stored) {
    return stored.substr(std::min(stored.find('\x1A'), stored.size()));
}

std::string oneLineOf(std::string value) {
    std::ranges::replace_if(
        value, [](char c) { return c == '\r' || c == '\n' || c == '\0' || c == '\x1A'; }, ' ');
    return value;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const test::TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "fuzz.ini";
    const std::string_view text = asText({data, size});
    require(replaceHostFile(path, text, FileAccess::Private));

    IniFile ini(path.native());
    Settings expected = linesOf(text);
    requireSame(settingsOf(ini), expected);
    require(IniFile(path.native()).save() && readHostFile(path) == text);

    // A value taken from the input as it is, which may hold quotes, blanks, line ends and anything else.
    const std::string value(text.substr(0, std::min<size_t>(text.size(), 40)));
    ini.set("Fuzz", "Added", value);
    require(ini.text("Fuzz", "Added") == oneLineOf(value));
    expected[{"fuzz", "added"}] = oneLineOf(value);
    if (!expected.empty() &&
        expected.begin()->first != std::pair<std::string, std::string>{"fuzz", "added"}) {
        const auto [section, key] = expected.begin()->first;
        ini.removeKey(section, key);
        require(!ini.find(section, key));
        expected.erase(expected.begin());
    }
    require(ini.save());
    const std::string saved = readHostFile(path).value_or("");
    requireSame(linesOf(saved), expected);
    require(afterEnd(saved) == afterEnd(text)); // What follows Ctrl-Z is kept as it was.
    requireSame(settingsOf(IniFile(path.native())), expected);
    return 0;
}
