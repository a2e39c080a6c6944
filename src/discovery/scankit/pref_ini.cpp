// The preference sections of DISCOVER.INI and of input files.
#include "discovery/scankit/outputs.h"
#include "discovery/scankit/section.h"
#include "platform/text.h"

namespace norvessa::scankit {
namespace {

constexpr size_t longestSectionName = 79;

/// A numbered list, or without a pattern one key whose items are separated by commas.
struct PrefList {
    NumberedList keys;
    NameLayout layout;
    uint16_t tagDISCPREFS::*count;
    HGLOBAL tagDISCPREFS::*handle;
};
using P = tagDISCPREFS;
constexpr NameLayout macSlots{6, true};
constexpr NameLayout shortNames{20};
constexpr PrefList macs{{KeyTotalMacs, KeyMacN}, macSlots, &P::macCount, &P::macs};
constexpr PrefList objectTypes{
    {KeyTotalObjectTypes, KeyObjectTypeN}, nameList, &P::objectTypeCount, &P::objectTypes};
constexpr PrefList qndxDevices{{KeyQndxDevList}, shortNames, &P::qndxDeviceCount, &P::qndxDevices};
constexpr PrefList qndxSubnets{{KeyQndxSubList}, shortNames, &P::qndxSubnetCount, &P::qndxSubnets};
constexpr PrefList otherDevices{{KeyNonQndxDevList}, shortNames, &P::otherDeviceCount, &P::otherDevices};

enum ValueKind { Flag, Number };
struct PrefValue {
    StringId key;
    ValueKind kind;
    uint16_t tagDISCPREFS::*field;
};
constexpr PrefValue prefValues[] = {
    {KeyDetermineBasicAdvanced, Flag, &P::determineBasicAdvanced},
    {KeyUpdateInputFile, Flag, &P::updateInputFile},
    {KeyUpdateDatabase, Number, &P::updateDatabase},
    {KeyDetermineDeviceType, Flag, &P::determineDeviceType},
    {KeyUpdateDatabaseOnFail, Flag, &P::updateDatabaseOnDevTypeFail},
    {KeyDetMediaType, Flag, &P::detMediaType},
    {KeyDevicesForMediaType, Number, &P::devicesForMediaType},
    {KeyDetermineHostName, Number, &P::determineHostName},
    {KeyDiscoverSegments, Flag, &P::discoverSegments},
    {KeyDiscoverRmonAgent, Flag, &P::discoverRmonAgent},
};

std::optional<Section> open(const char* file, uint16_t id, const char* name) {
    const std::string_view section = name && std::strlen(name) <= longestSectionName ? name : loadString(id);
    if (!hasText(file) || section.empty())
        return std::nullopt;
    return Section(file, section);
}

Texts namesOf(const Section& section, const PrefList& list) {
    Texts names = list.keys.pattern ? section.entries(list.keys)
                                    : splitWords(trim(section.text(list.keys.count, longValue)), ",");
    std::erase_if(names, [&](const std::string& name) { return name.size() > list.layout.longest; });
    return names;
}

bool readList(const std::optional<Section>& section, const PrefList& list, uint16_t* count, HGLOBAL* handle) {
    if (!clearOutputs(count, handle) || !section)
        return false;
    const Texts names = namesOf(*section, list);
    return !trim(section->text(list.keys.count, longValue)).empty() &&
           handOver(blockOfNames(names, list.layout), names.size(), count, handle);
}

bool readValue(const std::optional<Section>& section, StringId key, uint16_t* value) {
    const auto number = section ? section->number(key) : std::nullopt;
    if (!clearOutputs(value) || !number)
        return false;
    const bool isFlag = std::ranges::find(prefValues, key, &PrefValue::key)->kind == Flag;
    *value = static_cast<uint16_t>(isFlag ? *number != 0 : *number);
    return true;
}

uint16_t subTypeFunctionalityOf(const Section& section) {
    return static_cast<uint16_t>(section.number(KeySubTypeFunctionality).value_or(0));
}

void fill(tagDISCPREFS& prefs, const std::optional<Section>& section) {
    for (const PrefList& list : {macs, objectTypes, qndxDevices, qndxSubnets, otherDevices})
        readList(section, list, &(prefs.*list.count), &(prefs.*list.handle));
    for (const PrefValue& value : prefValues)
        readValue(section, value.key, &(prefs.*value.field));
    if (section) {
        prefs.subTypeFunctionality = subTypeFunctionalityOf(*section);
        prefs.qndxExclude = trim(section->text(KeyQndxExclude, sizeof prefs.qndxExclude - 1));
    }
}

bool writeList(std::optional<Section> section, const PrefList& list, uint16_t count, HGLOBAL handle) {
    const auto names = namesIn(handle, count, list.layout);
    if (!section || !names)
        return false;
    section->setEntries(list.keys, *names);
    // A name that the reader would skip or give back otherwise is refused, and the file stays as it was.
    return namesOf(*section, list) == *names && section->save();
}

}

int16_t IGETPREFERENCESFROMINIFILE(const char* file, HGLOBAL* block, uint16_t section, const char* name) {
    GlobalBlock prefs = GlobalBlock::allocate(sizeof(tagDISCPREFS));
    if (!clearOutputs(block) || !prefs)
        return 0;
    fill(*prefs.lock().as<tagDISCPREFS>(), open(file, section, name));
    *block = prefs.release();
    return 1;
}

int16_t IGETRANGEPREFERENCES(const char* file, HGLOBAL* block, const char* name) {
    return IGETPREFERENCESFROMINIFILE(file, block, SectionRangePref, name);
}

int16_t IGETIPPREFERENCES(const char* file, HGLOBAL* block, const char* name) {
    return IGETPREFERENCESFROMINIFILE(file, block, SectionRouterPref, name);
}

int16_t IGETIPXPREFERENCES(const char* file, HGLOBAL* block, const char* name) {
    return IGETPREFERENCESFROMINIFILE(file, block, SectionIpxPref, name);
}

int16_t IGETPREFMAC(const char* file, uint16_t section, uint16_t* count, HGLOBAL* list, const char* name) {
    return readList(open(file, section, name), macs, count, list);
}

int16_t IGETPREFBINDARY(const char* file, uint16_t section, uint16_t* count, HGLOBAL* list,
                        const char* name) {
    return readList(open(file, section, name), objectTypes, count, list);
}

int16_t IGETPREFQNDXDEVICES(const char* file, uint16_t section, uint16_t* count, HGLOBAL* list,
                            const char* name) {
    return readList(open(file, section, name), qndxDevices, count, list);
}

int16_t IGETPREFNONQNDXDEVICES(const char* file, uint16_t section, uint16_t* count, HGLOBAL* list,
                               const char* name) {
    return readList(open(file, section, name), otherDevices, count, list);
}

int16_t IGETPREFQNDXSUB(const char* file, uint16_t section, uint16_t* count, HGLOBAL* list, const char* name,
                        uint32_t* subTypeFunctionality) {
    const auto prefs = open(file, section, name);
    if (!clearOutputs(count, list, subTypeFunctionality) || !prefs)
        return 0;
    *subTypeFunctionality = subTypeFunctionalityOf(*prefs);
    return readList(prefs, qndxSubnets, count, list);
}

int16_t IGETPREFUPDATEINPUTFILEFLAG(const char* file, uint16_t section, uint16_t* value, const char* name) {
    return readValue(open(file, section, name), KeyUpdateInputFile, value);
}

int16_t IGETPREFDETDEVTYPEFLAG(const char* file, uint16_t section, uint16_t* value, const char* name) {
    return readValue(open(file, section, name), KeyDetermineDeviceType, value);
}

int16_t IGETPREFUPDATEDBFLAG(const char* file, uint16_t section, uint16_t* value, const char* name) {
    return readValue(open(file, section, name), KeyUpdateDatabase, value);
}

int16_t IGETPREFUPDATEDBONFAILFLAG(const char* file, uint16_t section, uint16_t* value, const char* name) {
    return readValue(open(file, section, name), KeyUpdateDatabaseOnFail, value);
}

int16_t IGETPREFMEDIATYPEFLAG(const char* file, uint16_t section, uint16_t* value, const char* name) {
    return readValue(open(file, section, name), KeyDetMediaType, value);
}

int16_t IGETPREFDEVICESFORMEDIATYPE(const char* file, uint16_t section, uint16_t* value, const char* name) {
    return readValue(open(file, section, name), KeyDevicesForMediaType, value);
}

int16_t IGETPREFDETHOSTNAMEFLAG(const char* file, uint16_t section, uint16_t* value, const char* name) {
    const auto prefs = open(file, section, name);
    readValue(prefs, KeyDetermineHostName, value);
    return prefs && value;
}

int16_t UIUPDATEMACADDRS(const char* file, uint16_t count, HGLOBAL list) {
    return writeList(open(file, SectionRouterPref, nullptr), macs, count, list);
}

int16_t UIUPDATEBINDARYTYPES(const char* file, uint16_t count, HGLOBAL list) {
    return writeList(open(file, SectionIpxPref, nullptr), objectTypes, count, list);
}

int16_t UIUPDATEMEDIATYPEFLAGS(const char* file, uint16_t flag, int16_t devices, uint16_t section) {
    auto list = open(file, section, nullptr);
    if (!list || section != SectionIpxList)
        return 0;
    list->set(KeyDetMediaType, flag != 0);
    list->set(KeyDevicesForMediaType, devices);
    return list->save();
}

}
