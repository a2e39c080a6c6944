// The one string table of the discovery programs: file, section and key names, and status texts.
#pragma once

#include <cstdint>
#include <string_view>

namespace norvessa::scankit {

/// The ids that the suite's own programs use. The table holds more, for other discovery servers.
enum StringId : uint16_t {
    TextAsGiven = 0, ///< For status lines: the one value is the line.

    FileDiscoverIni = 2000,
    FileCoreIni = 2027,
    FileCommunities = 2080,

    SectionXltrInterface = 2001,
    SectionObjectTypes = 2002,
    SectionLog = 2003,
    SectionIpxList = 2004,
    SectionRangeList = 2016,
    SectionRouterList = 2019,
    SectionScheduler = 2023,
    SectionCommandLine = 2026,
    SectionRangePref = 2036,
    SectionRouterPref = 2037,
    SectionIpxPref = 2038,
    SectionSuite = 2056,
    SectionStrings = 2081,

    KeyDevicesPerCycle = 2006,
    KeyIpxLogFileName = 2007,
    KeyIpxTopology = 2008,
    KeyTotalIpxServers = 2009,
    KeyTotalIpxSubnets = 2010,
    KeyTotalObjectTypes = 2011,
    KeyIpxServerN = 2012,
    KeyIpxSubnetN = 2013,
    KeyObjectTypeN = 2014,
    KeyDiagnostics = 2015,
    KeyRangeCount = 2017,
    KeyRangeN = 2018,
    KeyTotalArpSubnets = 2020,
    KeyArpSubnetN = 2021,
    KeyMaxRangePerSubnet = 2022,
    KeyInterval = 2024,
    KeyAt = 2025,
    KeyTimerCycle = 2030,
    KeyDefaultInputFile = 2035,
    KeyTotalMacs = 2039,
    KeyMacN = 2040,
    KeyQndxDevList = 2041,
    KeyQndxSubList = 2042,
    KeyNonQndxDevList = 2043,
    KeyIpxCommand = 2046,
    KeyTopology = 2049,
    KeyTotalRouters = 2050,
    KeyRouterN = 2051,
    KeyTotalArpRouters = 2052,
    KeyArpRouterN = 2053,
    KeyDefaultRouter = 2054,
    KeyProtocols = 2057,
    KeyHopCount = 2058,
    KeyRouterDiscoveryAlways = 2059,
    KeyUpdateInputFile = 2060,
    KeyZeroMeansAll = 2061,
    KeyCheckForDuplicates = 2062,
    KeyTryAltServersForSegments = 2063,
    KeyDetermineDeviceType = 2065,
    KeyUpdateDatabase = 2066,
    KeyPassDataOnForced = 2071,
    KeyUpdateDatabaseOnFail = 2072,
    KeyDetMediaType = 2077,
    KeyDevicesForMediaType = 2078,
    KeyDefaultRouterCommunity = 2079,
    KeySubnetMask = 2083,
    KeyQndxExclude = 2084,
    KeyHostAddress = 2088,
    KeyDetermineHostName = 2089,
    KeyDetermineBasicAdvanced = 2090,
    KeyDiscoverSegments = 2092,
    KeyDiscoverRmonAgent = 2093,
    KeyTryAltServers = 2094,
    KeySubTypeFunctionality = 2096,

    TitleClient = 2500,

    StatusNoTempFile = 3000,
    StatusNoCommandLine = 3001,
    StatusUpdateIniFailed = 3003,
    StatusFormatFailed = 3004,
    StatusSpawnFailed = 3005,
    StatusCreateDeviceFailed = 3020,
    StatusIpxCompleted = 3053,
};

/// Empty for an id that is not in the table. A NUL follows every text.
std::string_view loadString(uint16_t id);

}
