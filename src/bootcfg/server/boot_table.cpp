// The boot table's file and its indexes.
#include "bootcfg/server/boot_table.h"

#include "bootcfg/server/table_syntax.h"
#include "platform/files.h"
#include "platform/ini.h"

#include <sys/stat.h>

namespace norvessa::bootcfg {
namespace {

uint64_t hardwareKey(uint8_t type, const MacAddress& address) {
    uint64_t key = type;
    for (size_t i = 0; i < address.size(); ++i)
        key = key << 8 | (i < maphaddrlen(type).value_or(0) ? address[i] : 0);
    return key;
}

const HostEntry* lookUp(const auto& index, const auto& key) {
    const auto found = index.find(key);
    return found == index.end() ? nullptr : found->second;
}

}

std::string Get_BootpFile() {
    constexpr std::string_view fallback = "bootptab";
    return searchFile(IniFile(winIni).text("NETBOOTD", "BootpFile", fallback))
        .value_or(std::string(fallback));
}

bool BootTable::readtab(const std::string& path, ServerLog& log) {
    if (struct stat status; ::stat(hostPath(path).c_str(), &status) != 0) {
        log.breport(fmt::format("stat on \"{}\": {}", path, std::strerror(errno)));
        return false;
    }
    log.breport(fmt::format("reading {} ", path));
    // Reached as AGENTSET replaces it, never through another user's link: a line that is no entry is logged
    // as it stands, so a file of ours read in its place would end in the log.
    const auto stored = readFileToReplace(path);
    const auto text = stored ? std::optional(fromTextMode(*stored)) : std::nullopt;
    if (!text) {
        log.breport(fmt::format("error opening \"{}\": {}", path, std::strerror(errno)));
        return false;
    }
    load(*text, log);
    log.breport(fmt::format("read {} entries from \"{}\"", entries_.size(), path));
    return true;
}

void BootTable::load(std::string_view text, ServerLog& log) {
    *this = {};
    for (const std::string& line : splitEntries(text))
        if (auto entry = parseEntry(line, *this, log))
            insert(std::move(*entry), log);
}

void BootTable::insert(HostEntry entry, ServerLog& log) {
    const bool hasHardware = entry.hardwareType && entry.hardwareAddress;
    const uint64_t hardware = hasHardware ? hardwareKey(*entry.hardwareType, *entry.hardwareAddress) : 0;
    const Ipv4 subnet = entry.address.value_or(0) & entry.subnetMask.value_or(0);
    if (hasHardware && !hardwareInSubnets_.emplace(hardware, subnet).second) {
        log.breport("duplicate hardware address: " +
                    hardwareText(*entry.hardwareType, *entry.hardwareAddress));
        return;
    }
    const HostEntry& kept = entries_.emplace_back(std::move(entry));
    if (hasHardware)
        byHardware_[hardware] = &kept;
    if (kept.address)
        byAddress_[*kept.address] = &kept;
    byName_[kept.name] = &kept;
}

const HostEntry* BootTable::findByHardware(uint8_t type, const MacAddress& address) const {
    return lookUp(byHardware_, hardwareKey(type, address));
}

const HostEntry* BootTable::findByAddress(Ipv4 address) const {
    return lookUp(byAddress_, address);
}

const HostEntry* BootTable::findByName(const std::string& name) const {
    return lookUp(byName_, name);
}

}
