// What a run is told by DISCOVER.INI and by its input file.
#pragma once

#include "discovery/scankit/scankit.h"

namespace norvessa::bindscan {

using scankit::tagDISCDEVICE;
using Records = std::vector<tagDISCDEVICE>;

constexpr size_t longestRecordName = 25;

/// An entry of [NetWareBindaryObjectTypes].
struct ObjectType {
    std::string name;
    uint16_t number = 0;
    std::string deviceType;
    bool nodeIsMac = false;
};

struct Settings {
    Millis scanPeriod{};
    size_t recordsPerCycle = 0;
    bool diagnostics = false;
    bool zeroMeansAll = false;
    bool checkForDuplicates = false;
    bool altServersForSegments = false;
    bool altServers = false;
    bool discoverAllServers = false;
    bool routerDiscoveryAlways = false;
    bool passDataOnForced = false;
    std::string logFile;
    std::vector<ObjectType> objectTypes;

    static Settings read(const std::string& discoverIni);
    /// Null when the table has no such entry.
    const ObjectType* typeNamed(std::string_view name) const;
    const ObjectType* typeNumbered(uint16_t number) const;
};

struct Input {
    int topology = 0; ///< Only 1 asks for the segments.
    bool mediaType = false;
    size_t hubsPerSegment = 0;
    Records servers; ///< Each has a name or an address.
    std::vector<tagNETADDR> segments;
    std::vector<uint16_t> objectTypes;

    /// Nothing when memory ran out.
    static std::optional<Input> read(const std::string& file, const std::string& discoverIni,
                                     const Settings& settings);
};

}
