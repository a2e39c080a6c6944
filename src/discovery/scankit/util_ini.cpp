// The lists and flags of a discovery input file.
#include "discovery/scankit/outputs.h"
#include "discovery/scankit/section.h"
#include "platform/file_update.h"
#include "platform/text.h"

namespace norvessa::scankit {
namespace {

// The three kinds of entry, each as text and as a value.

bool parseEntry(const std::string& text, tagNETADDR& address) {
    const auto parsed = tagNETADDR::parse(text);
    address = parsed.value_or(tagNETADDR{});
    return parsed.has_value();
}
bool parseEntry(const std::string& text, tagDISCRANGE& range) {
    return UIGETNETADDRRANGE(&range.first, &range.last, text.c_str());
}
bool parseEntry(const std::string& text, std::string& name) {
    name = text;
    return name.size() <= nameList.longest;
}

std::string entryText(const tagNETADDR& address) {
    return address.text();
}
std::string entryText(const tagDISCRANGE& range) {
    return range.first.text() + "-" + range.last.text();
}
std::string entryText(const std::string& name) {
    return name;
}

template <class Entry>
struct InputList {
    StringId section;
    NumberedList keys;
    bool dropsRepeats = false;
};
constexpr InputList<tagNETADDR> segments{SectionIpxList, {KeyTotalIpxSubnets, KeyIpxSubnetN}};
constexpr InputList<std::string> servers{SectionIpxList, {KeyTotalIpxServers, KeyIpxServerN}, true};
constexpr InputList<std::string> objectTypes{SectionIpxList, {KeyTotalObjectTypes, KeyObjectTypeN}};
constexpr InputList<tagDISCRANGE> ranges{SectionRangeList, {KeyRangeCount, KeyRangeN}};
constexpr InputList<tagNETADDR> arpSubnets{SectionRouterList, {KeyTotalArpSubnets, KeyArpSubnetN}};
constexpr InputList<tagNETADDR> arpRouters{SectionRouterList, {KeyTotalArpRouters, KeyArpRouterN}};
constexpr InputList<tagNETADDR> routers{SectionRouterList, {KeyTotalRouters, KeyRouterN}, true};

template <class Entry>
std::vector<Entry> validEntries(const Section& section, const InputList<Entry>& list) {
    std::vector<Entry> entries;
    for (const std::string& text : section.entries(list.keys))
        if (Entry entry; parseEntry(text, entry))
            entries.push_back(entry);
    return entries;
}

template <class Entry>
bool sameEntries(const std::vector<Entry>& read, const std::vector<Entry>& written) {
    if constexpr (Record<Entry>)
        return std::ranges::equal(read, written, [](const Entry& one, const Entry& other) {
            return std::memcmp(&one, &other, sizeof(Entry)) == 0;
        });
    else
        return read == written;
}

template <class Entry>
GlobalBlock pack(const std::vector<Entry>& entries) {
    if constexpr (Record<Entry>)
        return blockOf<Entry>(entries);
    else
        return blockOfNames(entries);
}

template <class Entry>
std::optional<std::vector<Entry>> unpack(HGLOBAL block, size_t count) {
    if constexpr (Record<Entry>)
        return recordsIn<Entry>(block, count);
    else
        return namesIn(block, count);
}

template <class Entry>
ListResult readList(const InputList<Entry>& list, const char* file, uint16_t* count, HGLOBAL* block) {
    if (!clearOutputs(count, block) || !file)
        return ListBadFile;
    const auto entries = validEntries(Section(file, list.section), list);
    return handOver(pack(entries), entries.size(), count, block) ? ListOk : ListNoMemory;
}

template <class Entry>
ListResult writeList(const InputList<Entry>& list, const char* file, uint16_t count, HGLOBAL block,
                     uint16_t mode) {
    if (!file || (mode != ListReplace && mode != ListAppend))
        return ListBadFile;
    const auto added = unpack<Entry>(block, block != 0 ? count : 0);
    if (!added)
        return ListNoMemory;

    // The new list is made from the one in the file, so no other writer may come between.
    const UpdateLock held(iniHostPath(file));
    Section section(file, list.section);
    std::vector<Entry> entries;
    if (mode == ListAppend)
        entries = validEntries(section, list);
    Texts texts;
    for (const Entry& entry : entries)
        texts.push_back(entryText(entry));
    const size_t listed = list.dropsRepeats ? texts.size() : 0;
    for (const Entry& entry : *added)
        if (const std::string text = entryText(entry);
            std::none_of(texts.begin(), texts.begin() + listed, std::bind_front(equalsNoCase, text))) {
            texts.push_back(text);
            entries.push_back(entry);
        }
    if (texts.size() > UINT16_MAX)
        return ListNoMemory;

    // Keys that are written again stay in place, next to their comments.
    section.removeEntries(loadString(list.keys.pattern), texts.size());
    section.setEntries(list.keys, texts);
    // An entry that the reader would skip or give back otherwise (too long, empty, not an address) would
    // leave a count that does not match the list.
    if (!sameEntries(validEntries(section, list), entries))
        return ListNoMemory;
    return section.save() ? ListOk : ListBadFile;
}

std::optional<StringId> topologyKey(uint16_t section) {
    if (section != SectionRouterList && section != SectionIpxList)
        return std::nullopt;
    return section == SectionRouterList ? KeyTopology : KeyIpxTopology;
}

}

int16_t IGETALLSEGMENTSFROMINPUTFILE(const char* file, uint16_t* count, HGLOBAL* list) {
    return readList(segments, file, count, list);
}

int16_t IGETALLARPSUBNETSFROMINPUTFILE(const char* file, uint16_t* count, HGLOBAL* list) {
    return readList(arpSubnets, file, count, list);
}

int16_t IGETALLARPROUTERSFROMINPUTFILE(const char* file, uint16_t* count, HGLOBAL* list) {
    return readList(arpRouters, file, count, list);
}

int16_t IGETALLROUTERSFROMINPUTFILE(const char* file, uint16_t* count, HGLOBAL* list) {
    return readList(routers, file, count, list);
}

int16_t IGETALLIPXSERVERSFROMINPUTFILE(const char* file, uint16_t* count, HGLOBAL* list) {
    return readList(servers, file, count, list);
}

int16_t IGETALLIPXBINDARYLISTFROMINPUTFILE(const char* file, uint16_t* count, HGLOBAL* list) {
    return readList(objectTypes, file, count, list);
}

int16_t IGETRANGELISTFROMINPUTFILE(const char* file, HGLOBAL* list, uint16_t* count, uint32_t* addresses) {
    if (!clearOutputs(list, count, addresses))
        return ListBadFile;
    const ListResult result = readList(ranges, file, count, list);
    const Locked locked(*list);
    for (const tagDISCRANGE& range : locked.asArray<tagDISCRANGE>().first(*count))
        *addresses += ULGETDEVICESINTHERANGE(&range.first, &range.last);
    return result;
}

int16_t IUPDATEINPUTFILESEGMENTS(const char* file, uint16_t count, HGLOBAL list, uint16_t mode) {
    return writeList(segments, file, count, list, mode);
}

int16_t IUPDATEINPUTFILEARPSUBNETS(const char* file, uint16_t count, HGLOBAL list, uint16_t mode) {
    return writeList(arpSubnets, file, count, list, mode);
}

int16_t IUPDATEINPUTFILEARPROUTERS(const char* file, uint16_t count, HGLOBAL list, uint16_t mode) {
    return writeList(arpRouters, file, count, list, mode);
}

int16_t IUPDATEINPUTFILEROUTERS(const char* file, uint16_t count, HGLOBAL list, uint16_t mode) {
    return writeList(routers, file, count, list, mode);
}

int16_t IUPDATEINPUTFILESERVERS(const char* file, uint16_t count, HGLOBAL list, uint16_t mode) {
    return writeList(servers, file, count, list, mode);
}

int16_t IUPDATEINPUTFILEBINDARYLIST(const char* file, uint16_t count, HGLOBAL list, uint16_t mode) {
    return writeList(objectTypes, file, count, list, mode);
}

int16_t IUPDATEINPUTFILERANGEPING(const char* file, uint16_t count, HGLOBAL list, uint16_t mode) {
    return writeList(ranges, file, count, list, mode);
}

int16_t UIGETTOPOLOGYFLAG(const char* file, uint16_t* flag, uint16_t section) {
    const auto key = topologyKey(section);
    if (!clearOutputs(flag) || !hasText(file) || !key)
        return 0;
    *flag = Section(file, section).number(*key).value_or(0) > 0;
    return 1;
}

int16_t UISETTOPOLOGYFLAG(const char* file, uint16_t flag, uint16_t section) {
    const auto key = topologyKey(section);
    if (!hasText(file) || !key)
        return 0;
    Section list(file, section);
    list.set(*key, flag != 0);
    return list.save();
}

int16_t UIDELETEALLENTRIES(const char* file, const char* section, const char* pattern) {
    if (!hasText(file) || !hasText(section) || !hasText(pattern))
        return 0;
    const UpdateLock held(iniHostPath(file)); // The keys removed are those that the file holds.
    Section list(file, section);
    list.removeEntries(pattern);
    return list.save();
}

}
