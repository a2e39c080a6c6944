// Reading filter templates, and placing and mirroring addresses.
#include "probeapi/filters.h"

#include "platform/files.h"
#include "platform/text.h"
#include "probeapi/diagnostics.h"

#include <fmt/format.h>

namespace norvessa::probeapi {
namespace {

constexpr size_t headerLines = 2;
constexpr size_t mostPatterns = 50;
constexpr size_t longestLine = 259;
constexpr std::string_view ipEtherType = "0800";
constexpr uint8_t wholeByte = 0xFF;
/// On a ring, the highest bit of the source address says that routing information follows.
constexpr uint8_t withoutRoutingBit = 0x7F;

/// Where a pair of addresses lies in a packet.
struct Places {
    size_t destination;
    size_t source;
    size_t length;
    bool hasRoutingBit = false;
};

constexpr struct Medium {
    std::string_view folder;
    const char* ifMissing;
    Places macs;
} mediaTable[] = {
    {"ether", "\nTemplate {} can not be found in ETHERNET templates.\n", {0, 6, 6}},
    {"token", "\nTemplate {} can not be found in TOKEN RING templates.\n", {2, 8, 6, true}},
    {"fddi", "\nTemplate {} can not be found in FDDI templates.\n", {1, 7, 6, true}},
};

constexpr struct StatusClass {
    uint8_t status;
    uint8_t mask;
} statusClasses[] = {{0, 0}, {0, 7}, {4, 7}, {2, 7}, {1, 7}, {8, 63}, {16, 63}, {32, 63}};

std::optional<uint8_t> hexDigit(char c) {
    return parseNumber<uint8_t>({&c, 1}, 16);
}

void setNibble(std::span<uint8_t> bytes, size_t position, uint8_t value) {
    bytes[position / 2] |= position % 2 == 0 ? value << 4 : value;
}

std::optional<Filter> parsePattern(std::string_view line) {
    const auto positionsIn = [](std::string_view text) {
        return text.size() - std::ranges::count(text, '*');
    };
    if (line.size() > longestLine || positionsIn(line) > 2 * Filter::size)
        return std::nullopt;
    Filter filter;
    size_t position = 0;
    for (const char c : line) {
        if (const auto digit = hexDigit(c)) {
            setNibble(filter.data, position, *digit);
            setNibble(filter.mask, position, 0xF);
        }
        position += c != '*';
    }
    if (const size_t type = line.find(ipEtherType); type != line.npos)
        filter.ipHeader = (positionsIn(line.substr(0, type)) + 1 + ipEtherType.size()) / 2;
    return filter;
}

/// Nothing when the filter has no place for that kind of address.
std::optional<Places> placesFor(uint16_t kind, const Filter& filter, const Medium& medium) {
    constexpr size_t ipSource = 12, ipDestination = 16, ipLength = 4;
    if (kind == FILTER_ADDRESS_MAC)
        return medium.macs;
    if (kind == FILTER_ADDRESS_IP && filter.ipHeader != 0)
        return Places{filter.ipHeader + ipDestination, filter.ipHeader + ipSource, ipLength};
    return std::nullopt;
}

/// What the text lacks is 0.
Bytes addressBytes(uint16_t kind, std::string_view text, size_t length) {
    Bytes bytes(length);
    if (kind == FILTER_ADDRESS_MAC) {
        for (size_t i = 0; i < std::min(text.size(), 2 * length); ++i)
            setNibble(bytes, i, hexDigit(text[i]).value_or(0));
        return bytes;
    }
    const auto parts = splitWords(text, ".");
    for (size_t i = 0; i < std::min(parts.size(), length); ++i)
        bytes[i] = static_cast<uint8_t>(leadingNumber(parts[i]));
    return bytes;
}

bool placeAddress(Filter& filter, const tagFILTERADDR& address, size_t Places::*side, const Medium& medium) {
    const char* const text = address.text;
    const auto places = text ? placesFor(address.kind, filter, medium) : std::nullopt;
    if (!places)
        return true;
    const size_t at = *places.*side;
    if (!holds(filter.data, at, places->length))
        return false;
    std::ranges::copy(addressBytes(address.kind, text, places->length), &filter.data[at]);
    std::fill_n(&filter.mask[at], places->length, wholeByte);
    if (address.negate)
        std::fill_n(&filter.notMask[at], places->length, wholeByte);
    if (places->hasRoutingBit && side == &Places::source)
        filter.mask[at] = withoutRoutingBit;
    return true;
}

bool mirror(Filter& filter, const Places& places) {
    if (!holds(filter.data, std::max(places.source, places.destination), places.length))
        return false;
    uint8_t& sourceMask = filter.mask[places.source];
    if (places.hasRoutingBit && sourceMask == withoutRoutingBit)
        sourceMask = wholeByte;
    for (uint8_t* const bytes : {filter.data.data(), filter.mask.data(), filter.notMask.data()})
        std::swap_ranges(bytes + places.source, bytes + places.source + places.length,
                         bytes + places.destination);
    if (places.hasRoutingBit && sourceMask == wholeByte)
        sourceMask = withoutRoutingBit;
    return true;
}

bool addMirrored(Filters& filters, const tagCHANNELGROUP& group, const Medium& medium) {
    const auto isIp = [](const tagFILTERADDR& address) {
        return address.text && address.kind == FILTER_ADDRESS_IP;
    };
    const uint16_t kind =
        isIp(group.source) || isIp(group.destination) ? FILTER_ADDRESS_IP : FILTER_ADDRESS_MAC;
    for (Filter filter : Filters(filters)) {
        if (const auto places = placesFor(kind, filter, medium); places && !mirror(filter, *places))
            return false;
        filters.push_back(filter);
    }
    return true;
}

std::optional<Filters> readTemplate(std::string_view dataRoot, const Medium& medium, std::string_view name) {
    const bool leavesFolder = std::ranges::count(splitWords(name, "/\\"), "..") > 0;
    const auto text =
        leavesFolder
            ? std::nullopt
            : readTextFile(fmt::format("{}\\channels\\template\\{}\\{}", dataRoot, medium.folder, name));
    if (text)
        return parseTemplate(*text);
    fail(medium.ifMissing, name);
    fail(Fault::NoTemplate);
    return std::nullopt;
}

bool addGroup(Filters& all, const tagCHANNELGROUP& group, uint16_t media, std::string_view dataRoot) {
    if (group.statusClass < 1 || group.statusClass > std::size(statusClasses))
        return fail(Fault::BadStatusClass);
    const char* const name = group.templateName;
    if (!name)
        return true;
    auto filters = readTemplate(dataRoot, mediaTable[media], name);
    if (!filters || !applyAddresses(*filters, group, media))
        return false;
    for (Filter& filter : *filters) {
        filter.status = statusClasses[group.statusClass - 1].status;
        filter.statusMask = statusClasses[group.statusClass - 1].mask;
        all.push_back(filter);
    }
    return true;
}

}

size_t Filter::length() const {
    size_t count = size;
    while (count > 1 && mask[count - 1] == 0)
        --count;
    return count;
}

std::optional<Filters> parseTemplate(std::string_view text) {
    const auto lines = split(text, '\n');
    Filters filters;
    for (size_t i = headerLines; i < lines.size() && filters.size() < mostPatterns; ++i) {
        if (lines[i].empty())
            continue;
        const auto filter = parsePattern(lines[i]);
        if (!filter)
            return std::nullopt;
        filters.push_back(*filter);
    }
    return filters.empty() ? std::nullopt : std::optional(std::move(filters));
}

bool applyAddresses(Filters& filters, const tagCHANNELGROUP& group, uint16_t media) {
    if (!group.source.text && !group.destination.text)
        return true;
    const Medium& medium = mediaTable[media];
    for (Filter& filter : filters)
        if (!placeAddress(filter, group.destination, &Places::destination, medium) ||
            !placeAddress(filter, group.source, &Places::source, medium))
            return false;
    return group.direction != DIRECTION_BOTH || addMirrored(filters, group, medium);
}

std::optional<Filters> buildFilters(const tagCHANNELDESC& descriptor, std::string_view dataRoot) {
    if (descriptor.groupCount < 1 || descriptor.groupCount > CHANNEL_MAX_GROUPS ||
        descriptor.media >= std::size(mediaTable))
        return std::nullopt;
    Filters filters;
    for (const tagCHANNELGROUP& group : std::span(descriptor.groups, descriptor.groupCount))
        if (!addGroup(filters, group, descriptor.media, dataRoot))
            return std::nullopt;
    return filters;
}

}
