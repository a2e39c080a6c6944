// Reading DISCOVER.INI and the input file.
#include "discovery/bindscan/settings.h"

#include "discovery/scankit/section.h"
#include "platform/text.h"
#include "services/core/nmcore.h"

namespace norvessa::bindscan {
namespace {

using namespace scankit;

constexpr Millis defaultPeriod = 500ms;
constexpr Millis longestPeriod = 60s;
constexpr int defaultRecordsPerCycle = 25;
constexpr int mostRecordsPerCycle = 255;
constexpr size_t longestTypeName = 79;
constexpr size_t longestDeviceType = 29;

std::optional<uint16_t> leadingHex(const std::string& field) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(field.c_str(), &end, 16);
    return end != field.c_str() ? std::optional(static_cast<uint16_t>(value)) : std::nullopt;
}

std::vector<ObjectType> readObjectTypes(const IniFile& ini) {
    const std::string_view section = loadString(SectionObjectTypes);
    std::vector<ObjectType> types;
    for (const std::string& key : ini.keys(section)) {
        auto fields = splitWords(ini.text(section, key).substr(0, shortValue), " ,\t");
        fields.resize(3);
        if (const auto number = leadingHex(fields[0]))
            types.push_back({key.substr(0, longestTypeName), *number,
                             fields[1].size() <= longestDeviceType ? fields[1] : "",
                             leadingHex(fields[2]).value_or(0) > 0});
    }
    return types;
}

Texts takeNames(HGLOBAL list, uint16_t count) {
    const GlobalBlock owner(list);
    return namesIn(list, count).value_or(Texts());
}

bool readServers(const std::string& file, Records& servers) {
    uint16_t count = 0;
    HGLOBAL list = 0;
    const int16_t result = IGETALLIPXSERVERSFROMINPUTFILE(file.c_str(), &count, &list);
    for (const std::string& entry : takeNames(list, count)) {
        tagDISCDEVICE server;
        if (!bNmTextToAddr(server.address, entry) && entry.size() <= longestRecordName)
            server.name = entry;
        if (!server.address.empty() || !server.name.empty())
            servers.push_back(server);
    }
    return result == ListOk;
}

bool readSegments(const std::string& file, std::vector<tagNETADDR>& segments) {
    uint16_t count = 0;
    HGLOBAL list = 0;
    const int16_t result = IGETALLSEGMENTSFROMINPUTFILE(file.c_str(), &count, &list);
    const GlobalBlock owner(list);
    segments = recordsIn<tagNETADDR>(list, count).value_or(segments);
    return result == ListOk;
}

Texts readTypeNames(const std::string& file, const std::string& discoverIni) {
    uint16_t count = 0;
    HGLOBAL list = 0;
    if (!IGETPREFBINDARY(file.c_str(), SectionIpxPref, &count, &list, nullptr))
        IGETPREFBINDARY(discoverIni.c_str(), SectionIpxPref, &count, &list, nullptr);
    return takeNames(list, count);
}

}

Settings Settings::read(const std::string& discoverIni) {
    const IniFile ini(discoverIni);
    const std::string_view section = loadString(SectionXltrInterface);
    const auto number = [&](StringId key) { return ini.number(section, loadString(key), 0); };
    const Millis period(number(KeyTimerCycle));
    const int records = number(KeyDevicesPerCycle);
    return {
        .scanPeriod = period < 1ms || period > longestPeriod ? defaultPeriod : period,
        .recordsPerCycle = static_cast<size_t>(records < 1 ? defaultRecordsPerCycle
                                                           : std::min(records, mostRecordsPerCycle)),
        .diagnostics = number(KeyDiagnostics) != 0,
        .zeroMeansAll = number(KeyZeroMeansAll) == 1,
        .checkForDuplicates = number(KeyCheckForDuplicates) != 0,
        .altServersForSegments = number(KeyTryAltServersForSegments) != 0,
        .altServers = number(KeyTryAltServers) != 0,
        .discoverAllServers = ini.number(section, "DiscoverAllServers", 1) != 0,
        .routerDiscoveryAlways = number(KeyRouterDiscoveryAlways) == 1,
        .passDataOnForced = number(KeyPassDataOnForced) == 1,
        .logFile = ini.text(loadString(SectionLog), loadString(KeyIpxLogFileName)),
        .objectTypes = readObjectTypes(ini),
    };
}

const ObjectType* Settings::typeNamed(std::string_view name) const {
    const auto found =
        std::ranges::find_if(objectTypes, std::bind_front(equalsNoCase, name), &ObjectType::name);
    return found != objectTypes.end() ? &*found : nullptr;
}

const ObjectType* Settings::typeNumbered(uint16_t number) const {
    const auto found = std::ranges::find(objectTypes, number, &ObjectType::number);
    return found != objectTypes.end() ? &*found : nullptr;
}

std::optional<Input> Input::read(const std::string& file, const std::string& discoverIni,
                                 const Settings& settings) {
    const Section list(file, SectionIpxList);
    Input input{list.number(KeyIpxTopology).value_or(0), list.number(KeyDetMediaType).value_or(0) != 0,
                static_cast<uint16_t>(list.number(KeyDevicesForMediaType).value_or(0))};
    if (!readServers(file, input.servers) || !readSegments(file, input.segments))
        return std::nullopt;
    for (const std::string& name : readTypeNames(file, discoverIni))
        if (const ObjectType* const type = settings.typeNamed(name))
            input.objectTypes.push_back(type->number);
    return input;
}

}
