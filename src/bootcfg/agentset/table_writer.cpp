// The boot table's new lines, its backups, and the restart of the boot server.
#include "bootcfg/agentset/table_writer.h"

#include "bootcfg/agentset/messages.h"
#include "platform/files.h"
#include "platform/text.h"
#include "shared/config_request.h"

#include <fmt/format.h>

namespace norvessa::bootcfg {
namespace {

constexpr char endOfText = '\x1A';
constexpr int mostBackups = 1000;

void keepBackup(const std::string& root, std::string_view table) {
    for (int number = 0; number < mostBackups; ++number) {
        if (const std::string name = fmt::format("{}BOOTPTAB.{:03}", root, number); !fileExists(name)) {
            std::ignore = replaceFile(name, table); // The table itself is replaced whole or not at all.
            return;
        }
    }
}

std::string escaped(std::string_view value) {
    std::string text;
    for (const char c : value) {
        if (c == '/' || c == '|' || c == '"')
            text += '/';
        text += c;
    }
    return text;
}

/// How each of our lines starts, up to the IP address.
std::string lineStart(bool ethernet, std::string_view mac) {
    return fmt::format("{0}{1}|ht={2}|ha={1}|ip=", ethernet ? "en" : "tk", mac, ethernet ? "ethernet" : "tr");
}

/// Where our earlier entry for the address starts, and how long it is; else the table's end.
std::pair<size_t, size_t> findEarlierEntry(std::string_view table, std::string_view mac) {
    const std::string lower = "\n" + toLower(table);
    const size_t start = std::min({lower.find(toLower("\n" + lineStart(true, mac))),
                                   lower.find(toLower("\n" + lineStart(false, mac))), table.size()});
    const size_t lineEnd = table.find('\n', start);
    return {start, lineEnd == table.npos ? 0 : lineEnd + 1 - start};
}

/// The new line takes the place of the first earlier one, which other entries may name as their template.
void putEntry(std::string& table, std::string_view mac, std::string_view line) {
    const auto [start, length] = findEarlierEntry(table, mac);
    std::string rest = table.substr(start + length);
    for (auto more = findEarlierEntry(rest, mac); more.second > 0; more = findEarlierEntry(rest, mac))
        rest.erase(more.first, more.second);
    table.resize(start);
    table.append(line).append(rest);
}

/// Empty for an interface without an IP address, whose earlier line must go all the same.
std::string entryLine(std::string_view root, const DeviceSetup& setup, size_t index) {
    const tagNETADDR& address = setup.record.ip[index];
    if (address.empty())
        return "";
    // The address is written in its plain form: to the table's reader a leading zero means octal.
    return fmt::format("{}{}|hd={}|bf={}\r\n", lineStart(setup.ethernet, setup.macTexts[index]),
                       address.text(), escaped(root.substr(0, root.size() - 1)),
                       escaped(fileNameOf(setup.record.cfgPath.view())));
}

std::string withEntries(std::string table, std::string_view root, const DeviceSetup& setup) {
    if (table.ends_with(endOfText))
        table.erase(table.find_last_not_of(endOfText) + 1);
    if (!table.empty() && !table.ends_with('\n'))
        table += "\r\n";
    for (size_t i = 0; i < mostInterfaces; ++i)
        if (!setup.macTexts[i].empty())
            putEntry(table, setup.macTexts[i], entryLine(root, setup, i));
    return table;
}

}

bool writeBootEntries(HWND owner, const std::string& root, const DeviceSetup& setup) {
    const std::string path = root + "bootptab.txt";
    const auto table = readFile(path);
    if (!table) {
        showMessage(owner, NoBootTable);
        return false;
    }
    keepBackup(root, *table);
    const bool written = replaceFile(path, withEntries(*table, root, setup));
    if (!written)
        showMessage(owner, CannotWrite, path);
    return written;
}

void restartBootServer(HWND owner) {
    constexpr Millis timeToClose = 5s;
    if (const HWND server = findWindowByClass(bootServerClass))
        sendMessage(server, WM_CLOSE);
    waitUntil([] { return !findWindowByClass(bootServerClass); }, timeToClose);
    yield();
    startOrExplain(owner, "netbootd.exe", Show::Minimized);
}

}
