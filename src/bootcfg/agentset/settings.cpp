// AGENTSET's settings.
#include "bootcfg/agentset/settings.h"

#include "bootcfg/agentset/messages.h"
#include "platform/ini.h"
#include "platform/text.h"

namespace norvessa::bootcfg {
namespace {

/// The comma-separated values of one numbered key. Those that are missing are empty, or 0.
struct Row {
    std::vector<std::string> values;

    std::string_view text(size_t index) const { return index < values.size() ? trim(values[index]) : ""; }
    int16_t number(size_t index) const { return static_cast<int16_t>(leadingNumber(text(index))); }
};

std::vector<Row> readRows(const IniFile& ini, std::string_view section,
                          std::string_view countKey = "NoOfEntries") {
    std::vector<Row> rows;
    const int count = std::min<int>(ini.number(section, countKey, 0), INT16_MAX);
    for (int key = 1; key <= count; ++key)
        rows.push_back({split(ini.text(section, std::to_string(key)), ',')});
    return rows;
}

tagSTATICMODULE toModule(const Row& row) {
    tagSTATICMODULE module{{}, {}, row.number(2), row.number(3), row.number(4), row.number(5)};
    module.name = row.text(0);
    module.description = row.text(1);
    return module;
}

}

ModuleSettings::ModuleSettings() {
    const IniFile ini(marquelIni);
    ezExtension = ini.number("Preference", "EZExtension", 0) != 0;
    debug = ini.number("Preference", "debug", 0) != 0;
    for (const Row& row : readRows(ini, "Module", "NumOfModules"))
        modules.push_back(toModule(row));
    for (const Row& row : readRows(ini, "NmmType"))
        nmmTypes.emplace(row.number(0), row.number(1));
    for (const Row& row : readRows(ini, "Sub Agent"))
        subImageCounts.emplace(row.number(0), row.number(1));
    for (const Row& row : readRows(ini, "DCE"))
        subImageModules.push_back(row.number(1));
    for (const Row& row : readRows(ini, "SkipCfg"))
        skipCfg.insert(row.number(0));
    for (const Row& row : readRows(ini, "MacAddresses"))
        macPrefixes.insert({row.number(0), row.number(1), row.number(2)});
    ethernetModels = splitWords(ini.text("ModelPrefixes", "Ethernet"), ", ");
    tokenRingModels = splitWords(ini.text("ModelPrefixes", "TokenRing"), ", ");
}

std::optional<std::string> bootServerSetting(std::string_view key) {
    std::string value = IniFile(winIni).text("NETBOOTD", key);
    if (!value.empty() && value != "JUNK")
        return value;
    showMessage(0, BadSetup);
    return std::nullopt;
}

std::optional<std::string> bootServerFolder(std::string_view key) {
    auto folder = bootServerSetting(key);
    if (folder && !folder->ends_with('\\') && !folder->ends_with('/'))
        *folder += folder->starts_with('/') ? '/' : '\\';
    return folder;
}

}
