// Any text as an INI file. Every listed key can be read; a key that is set, and one that is removed, are
// saved into a folder of the target's own, and the file reads back with every other setting as it was.
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "require.h"
#include "support/test_desktop.h"

#include <map>

using namespace norvessa;
using norvessa::fuzz::require;

namespace {

using Settings = std::map<std::pair<std::string, std::string>, std::string>;

std::string oneLineOf(std::string value) {
    std::ranges::replace_if(
        value, [](char c) { return c == '\r' || c == '\n' || c == '\0' || c == '\x1A'; }, ' ');
    return value;
}

/// Names are compared without regard to case, as the reader does.
Settings settingsOf(const IniFile& ini) {
    Settings settings;
    for (const std::string& section : ini.sections())
        for (const std::string& key : ini.keys(section)) {
            const auto value = ini.find(section, key);
            require(value.has_value());
            ini.number(section, key, 0);
            settings[{toLower(section), toLower(key)}] = *value;
        }
    return settings;
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const test::TemporaryFolder folder;
    const std::filesystem::path path = folder.path() / "fuzz.ini";
    const std::string_view text = asText({data, size});
    require(replaceHostFile(path, text, FileAccess::Private));

    IniFile ini(path.native());
    Settings expected = settingsOf(ini);
    require(settingsOf(IniFile::fromText(text)) == expected);

    // A value taken from the input, which may hold line ends and anything else. One that is wholly in quotes
    // is read without them, as the files' own quoted values are, so the quotes are left out here.
    std::string value(text.substr(0, std::min<size_t>(text.size(), 40)));
    std::erase(value, '"');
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
    require(settingsOf(IniFile(path.native())) == expected);
    return 0;
}
