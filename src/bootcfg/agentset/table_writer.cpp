// The boot table's new lines, its backups, and the restart of the boot server.
#include "bootcfg/agentset/table_writer.h"

#include "bootcfg/agentset/messages.h"
#include "platform/file_update.h"
#include "platform/files.h"
#include "platform/text.h"
#include "shared/config_request.h"

#include <fcntl.h>
#include <fmt/format.h>

namespace norvessa::bootcfg {
namespace {

constexpr char endOfText = '\x1A';
constexpr int mostBackups = 1000;

/// A number is free while nothing has its name, not even a link: a backup never replaces anything, nor
/// writes through a link, so that a name that another user planted only takes its number.
void keepBackup(const std::string& root, std::string_view table) {
    for (int number = 0; number < mostBackups; ++number) {
        const std::filesystem::path name = hostPath(fmt::format("{}BOOTPTAB.{:03}", root, number));
        auto place = placeOnHost(name, false);
        if (!place)
            return;
        if (struct stat taken;
            ::fstatat(place->folder.get(), place->name.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0)
            continue;
        FileReplacement backup(std::move(*place), FileAccess::Shared, true);
        // The table itself is replaced whole or not at all.
        if (backup.write(asBytes(table)) && backup.commit())
            return;
        if (errno != EEXIST)
            return;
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

bool isEarlierEntry(std::string_view line, std::string_view mac) {
    return startsWithNoCase(line, lineStart(true, mac)) || startsWithNoCase(line, lineStart(false, mac));
}

/// The new line takes the place of the first earlier one, which other entries may name as their template;
/// the others go. Without an earlier one it comes last. Every line of the table ends in a line feed.
void putEntry(std::string& table, std::string_view mac, std::string_view entry) {
    std::string kept;
    bool placed = false;
    for (size_t start = 0; start < table.size();) {
        const size_t end = std::min(table.find('\n', start), table.size() - 1) + 1;
        const std::string_view line = std::string_view(table).substr(start, end - start);
        if (!isEarlierEntry(line, mac))
            kept += line;
        else if (!std::exchange(placed, true))
            kept += entry;
        start = end;
    }
    table = placed ? std::move(kept) : std::move(kept) + std::string(entry);
}

/// Empty for an interface without an IP address, whose earlier line must go all the same.
std::string entryLine(std::string_view root, const DeviceSetup& setup, size_t index) {
    const tagNETADDR& address = setup.record.ip[index];
    if (address.empty())
        return "";
    // The address is written in its plain form: to the table's reader a leading zero means octal. A line
    // end in a value would start an entry of its own.
    return asOneLine(fmt::format("{}{}|hd={}|bf={}", lineStart(setup.ethernet, setup.macTexts[index]),
                                 address.text(), escaped(root.substr(0, root.size() - 1)),
                                 escaped(fileNameOf(setup.record.cfgPath.view())))) +
           "\r\n";
}

/// The boot server reads the table up to its first Ctrl-Z, so the entries go there. A Ctrl-Z that ends the
/// file makes way for them; what follows an earlier one is kept after them as it was.
std::string withEntries(std::string_view stored, std::string_view root, const DeviceSetup& setup) {
    std::string table(stored.substr(0, stored.find(endOfText)));
    const std::string_view rest = stored.substr(table.size());
    if (!table.empty() && !table.ends_with('\n'))
        table += "\r\n";
    for (size_t i = 0; i < mostInterfaces; ++i)
        if (!setup.macTexts[i].empty())
            putEntry(table, asOneLine(setup.macTexts[i]), entryLine(root, setup, i));
    return rest.find_first_not_of(endOfText) == rest.npos ? table : table + std::string(rest);
}

}

bool writeBootEntries(HWND owner, const std::string& root, const DeviceSetup& setup) {
    const std::string path = root + "bootptab.txt";
    bool found = false;
    // Under the folder's lock, so that two writers at once each add to what the other wrote.
    const bool written =
        updateFile(path, [&](const std::optional<std::string>& table) -> std::optional<std::string> {
            if (!(found = table.has_value()))
                return std::nullopt;
            keepBackup(root, *table);
            return withEntries(*table, root, setup);
        });
    if (!found)
        showMessage(owner, NoBootTable);
    else if (!written)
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
