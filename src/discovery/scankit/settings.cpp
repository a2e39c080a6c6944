// The settings of DISCOVER.INI and nmcore.ini, the schedule, and read communities.
#include "discovery/scankit/outputs.h"
#include "discovery/scankit/section.h"
#include "platform/files.h"
#include "platform/text.h"
#include "services/core/nmcore.h"
#include "services/devdb/agntbook.h"
#include "services/devdb/unitrecs.h"

#include <fmt/format.h>

namespace norvessa::scankit {
namespace {

constexpr int16_t notSet = -1;
constexpr uint32_t defaultMaxRange = 255;
constexpr int defaultHops = 4;
constexpr int mostHops = 16;
constexpr size_t longestTimeOfDay = 19;
constexpr int lastHour = 24;
constexpr int lastMinute = 59;

/// Nothing for an id that is not in the table, or a file that is there and cannot be read.
std::optional<Section> open(StringId file, uint16_t section) {
    const std::string path = suiteFile(loadString(file));
    std::error_code error;
    if (path.empty() || loadString(section).empty() ||
        (std::filesystem::exists(hostPath(path), error) && !readFile(path)))
        return std::nullopt;
    return Section(path, section);
}

std::optional<std::string> readSetting(StringId file, uint16_t section, uint16_t key,
                                       size_t longest = shortValue) {
    const auto settings = open(file, section);
    return settings && !loadString(key).empty() ? std::optional(settings->text(key, longest)) : std::nullopt;
}

/// A null text deletes the key.
bool writeSetting(StringId file, uint16_t section, uint16_t key, const char* text) {
    auto settings = open(file, section);
    // A line end or a Ctrl-Z would not read back: the value would end at it.
    if (!settings || loadString(key).empty() ||
        (text && std::string_view(text).find_first_of("\r\n\x1A") != std::string_view::npos))
        return false;
    text ? settings->set(key, text) : settings->remove(key);
    return settings->save();
}

std::optional<int> readNumber(uint16_t section, uint16_t key) {
    const std::string text = readSetting(FileDiscoverIni, section, key).value_or("");
    return text.empty() ? std::nullopt : std::optional(leadingNumber(text));
}

bool readAddress(StringId key, size_t longest, tagNETADDR* address) {
    return clearOutputs(address) &&
           bNmTextToAddr(*address, readSetting(FileCoreIni, SectionSuite, key, longest).value_or(""));
}

bool writeAddress(StringId key, const tagNETADDR* address) {
    return address && writeSetting(FileCoreIni, SectionSuite, key, address->text().c_str());
}

/// Hour and minute are the last two parts between colons.
bool isTimeOfDay(int hour, int minute) {
    return hour >= 0 && hour <= lastHour && minute >= 0 && minute <= lastMinute;
}

std::optional<std::pair<int, int>> parseTimeOfDay(std::string_view text) {
    const auto parts = split(trim(text), ':');
    if (parts.size() < 2)
        return std::nullopt;
    const int hour = leadingNumber(parts[parts.size() - 2]);
    const int minute = leadingNumber(parts.back());
    if (!isTimeOfDay(hour, minute))
        return std::nullopt;
    return std::pair(hour, minute);
}

std::string readCommunityOf(HDEVDB db, const tagNETADDR* address) {
    std::string community = vGetDefCommunity();
    if (db <= 0 || !address)
        return community;
    uint16_t timeout = 0;
    if (const DevAccess access(db); access.ok())
        bGetDevCommunity(db, *address, ParamReadCommunity, community, timeout);
    return community;
}

}

int16_t IGETDISCOVERINIFILE(char* path, uint16_t size) {
    const std::string full = suiteFile(loadString(FileDiscoverIni));
    return size > longestPath && !full.empty() && copyOut(full, path, size);
}

int16_t UIGETFROMINIFILEINT(uint16_t section, uint16_t key, int16_t* number) {
    const auto value = readNumber(section, key);
    if (!clearOutputs(number) || !value)
        return 0;
    *number = static_cast<int16_t>(*value);
    return 1;
}

int16_t UIGETFROMINIFILESTR(uint16_t section, uint16_t key, char* text, uint16_t size) {
    const auto value = readSetting(FileDiscoverIni, section, key, size - 1);
    return value && copyOut(*value, text, size);
}

int16_t UIUPDATEINIFILESTR(uint16_t section, uint16_t key, const char* text) {
    return writeSetting(FileDiscoverIni, section, key, text);
}

int16_t ULGETMAXRANGEFROMINIFILE(uint32_t* range) {
    const auto value = readNumber(SectionXltrInterface, KeyMaxRangePerSubnet);
    if (!clearOutputs(range) || !value)
        return 0;
    *range = *value > 0 ? *value : defaultMaxRange;
    return 1;
}

int16_t UIGETSCHEDULERDATA(int16_t* interval, int16_t* hour, int16_t* minute) {
    if (!interval || !hour || !minute)
        return 0;
    *interval = *hour = *minute = notSet;
    const auto schedule = open(FileDiscoverIni, SectionScheduler);
    if (!schedule)
        return 0;
    if (const auto time = parseTimeOfDay(schedule->text(KeyAt, longestTimeOfDay)))
        std::tie(*hour, *minute) = *time;
    else
        *interval = static_cast<int16_t>(schedule->number(KeyInterval).value_or(notSet));
    return 1;
}

int16_t UIUPDATESCHEDULERDATA(int16_t interval, int16_t hour, int16_t minute) {
    auto schedule = open(FileDiscoverIni, SectionScheduler);
    const bool timeOfDay = hour != notSet && minute != notSet;
    // A time that reading would pass over would leave no schedule at all, the interval being deleted.
    if (!schedule || (timeOfDay && !isTimeOfDay(hour, minute)))
        return 0;
    timeOfDay ? schedule->set(KeyAt, fmt::format("{:02}:{:02}", hour, minute)) : schedule->remove(KeyAt);
    timeOfDay || interval == notSet ? schedule->remove(KeyInterval) : schedule->set(KeyInterval, interval);
    return schedule->save();
}

int16_t UIISIPXSTACKRUNNING() {
    return contains(readSetting(FileCoreIni, SectionSuite, KeyProtocols, longValue).value_or(""), "IPX");
}

int16_t UIGETDEFAULTROUTER(tagNETADDR* router) {
    return readAddress(KeyDefaultRouter, shortValue, router);
}

int16_t IGETDEFAULTROUTER(tagNETADDR* router) {
    return readAddress(KeyDefaultRouter, longValue, router);
}

int16_t IUPDATEDEFAULTROUTER(const tagNETADDR* router) {
    return writeAddress(KeyDefaultRouter, router);
}

int16_t IUPDATESUBNETMASK(const tagNETADDR* mask) {
    return writeAddress(KeySubnetMask, mask);
}

int16_t IGETSTATIONADDRESS(tagNETADDR* station) {
    return readAddress(KeyHostAddress, longValue, station);
}

int16_t IUPDATESTATIONADDR(const tagNETADDR* station) {
    return writeAddress(KeyHostAddress, station);
}

int16_t IGETHOPCOUNT(uint16_t* hops) {
    const auto settings = open(FileCoreIni, SectionXltrInterface);
    if (!clearOutputs(hops) || !settings)
        return 0;
    const int value = settings->number(KeyHopCount).value_or(defaultHops);
    *hops = static_cast<uint16_t>(value < 0 || value > mostHops ? defaultHops : value);
    return 1;
}

int16_t IUPDATEHOPCOUNT(int16_t hops) {
    return writeSetting(FileCoreIni, SectionXltrInterface, KeyHopCount, std::to_string(hops).c_str());
}

int16_t UIGETDEFAULTROUTERCOMMSTR(char* community, uint16_t size) {
    const std::string text =
        readSetting(FileCommunities, SectionStrings, KeyDefaultRouterCommunity).value_or("");
    return !text.empty() && copyOut(text, community, size);
}

int16_t UIGETCOMMSTR(HDEVDB db, const tagNETADDR* address, uint16_t isDefaultRouter, char* community,
                     uint16_t size) {
    return (isDefaultRouter == 1 && UIGETDEFAULTROUTERCOMMSTR(community, size)) ||
           copyOut(readCommunityOf(db, address), community, size);
}

int16_t UIUPDATECOMMSTR(HDEVDB db, const tagNETADDR* address, const char* community) {
    if (db <= 0 || !address || address->empty() || !hasText(community) || !bBeginDevAccess(db))
        return 0;
    const bool written =
        bLockDevDbWrite(db) && vSetDevAttr(db, findOrAddDevice(db, *address), DA_RDCOMMUNITY, community);
    return vEndDevAccess(db) && written;
}

}
