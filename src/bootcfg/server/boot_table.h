// The boot table: reading it, and finding its devices.
#pragma once

#include "bootcfg/server/host_entry.h"
#include "bootcfg/server/log.h"

#include <deque>
#include <set>
#include <unordered_map>

namespace norvessa::bootcfg {

/// The file that WIN.INI names, or the default when there is no such file.
std::string Get_BootpFile();

/// Where several entries match, each lookup gives the last one of the file; null when none does.
class BootTable {
public:
    /// Logs why when the file cannot be read.
    bool readtab(const std::string& path, ServerLog& log);
    /// Replaces the entries. Those that are refused are logged.
    void load(std::string_view text, ServerLog& log);

    const std::deque<HostEntry>& entries() const { return entries_; }
    const HostEntry* findByHardware(uint8_t type, const MacAddress& address) const;
    const HostEntry* findByAddress(Ipv4 address) const;
    const HostEntry* findByName(const std::string& name) const;

private:
    template <class Key>
    using Index = std::unordered_map<Key, const HostEntry*>;
    void insert(HostEntry entry, ServerLog& log);

    std::deque<HostEntry> entries_;
    Index<uint64_t> byHardware_;
    Index<Ipv4> byAddress_;
    Index<std::string> byName_;
    std::set<std::pair<uint64_t, Ipv4>> hardwareInSubnets_;
};

/// One entry's text as a host; nothing when it is refused. Templates are looked up in `table`.
std::optional<HostEntry> parseEntry(std::string_view text, const BootTable& table, ServerLog& log);

}
