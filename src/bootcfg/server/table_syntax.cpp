// The boot table's text.
#include "bootcfg/server/table_syntax.h"

#include "platform/text.h"

namespace norvessa::bootcfg {
namespace {

// Turns the boot table's text into values in steps: lines are joined to entries, entries are cut
// into fields, and a parser for each form of value reads the text of one field. The fields are
// views into their entry, so the entry must outlive them. They keep their quotes and escapes until
// unquote removes them, which must not happen before the cutting, or an escaped separator would
// look like a real one. A parser reports a bad value as an empty optional and leaves the message
// to its caller.
constexpr char escape = '/';
constexpr char separator = '|';
constexpr size_t longestEntry = 1023;
constexpr size_t longestString = 79;
constexpr size_t longestList = 16;
constexpr size_t longestOptionText = 61;
constexpr size_t longestOption = 62;

struct NamedNumber {
    std::string_view name;
    uint32_t number;
};
constexpr NamedNumber htnamemap[] = {{"ethernet", 1}, {"ethernet3", 2}, {"ether", 1},      {"ether3", 2},
                                     {"ieee802", 6},  {"tr", 6},        {"token-ring", 6}, {"pronet", 4},
                                     {"chaos", 5},    {"arcnet", 7},    {"ax.25", 3}};
constexpr NamedNumber cookieNames[] = {
    {"rfc1048", rfc1048Cookie}, {"rfc1084", rfc1048Cookie}, {"cmu", 0x434D5500}};

std::optional<uint32_t> numberNamed(std::span<const NamedNumber> names, std::string_view value) {
    for (const auto& [name, number] : names)
        if (equalsNoCase(name, trim(value)))
            return number;
    return std::nullopt;
}

bool isAuto(std::string_view value) {
    return equalsNoCase(trim(value), "auto");
}

/// Whether the line's last field is a lone "/".
bool continues(std::string_view line) {
    if (!line.ends_with(escape))
        return false;
    // The last character alone does not decide: "pc1|ht=ether|/" goes on in the next line, but
    // "pc1|hd=/usr/boot/" is complete.
    const auto fields = splitFields(line);
    return fields.size() > 1 && fields.back() == "/";
}

/// Takes two hexadecimal digits off the front.
std::optional<uint8_t> takeHexPair(std::string_view& text) {
    // On failure nothing is taken off, so the caller can still look at what stopped it.
    const auto byte = text.size() >= 2 ? parseNumber<uint8_t>(text.substr(0, 2), 16) : std::nullopt;
    text.remove_prefix(byte ? 2 : 0);
    return byte;
}

bool skip(std::string_view& text, std::string_view prefix) {
    const bool found = startsWithNoCase(text, prefix);
    text.remove_prefix(found ? prefix.size() : 0);
    return found;
}

bool isLabel(std::string_view label) {
    const auto allowed = [](unsigned char c) { return std::isalnum(c) || c == '-'; };
    return !label.empty() && std::isalpha(static_cast<unsigned char>(label.front())) && label.back() != '-' &&
           std::ranges::all_of(label, allowed);
}

Bytes parseOptionValue(std::string_view value) {
    if (value.starts_with('"'))
        return toBytes(asBytes(unquote(value).substr(0, longestOptionText)));
    Bytes bytes;
    // Stops without complaint at the first pair that is not hexadecimal, or after 62 bytes:
    // "01.02.zz" gives the bytes 1 and 2.
    while (const auto byte = bytes.size() < longestOption ? takeHexPair(value) : std::nullopt) {
        bytes.push_back(*byte);
        skip(value, ".");
    }
    return bytes;
}

}

std::string hardwareText(uint8_t type, const MacAddress& address) {
    return toHex(ByteView(address).first(maphaddrlen(type).value_or(0)));
}

std::vector<std::string> splitEntries(std::string_view text) {
    std::vector<std::string> entries;
    std::string entry;
    const auto finish = [&] {
        // An entry of 2500 characters comes out as pieces of 1023, 1023 and 454. An empty one
        // gives no piece at all.
        for (size_t start = 0; start < entry.size(); start += longestEntry)
            entries.push_back(entry.substr(start, longestEntry));
        entry.clear();
    };
    for (const std::string& line : dataLines(text)) {
        entry += line;
        // Only the slash is dropped. The separator before it stays, so the next line begins a new
        // field.
        if (continues(line))
            entry.pop_back();
        else
            finish();
    }
    // Yields the entry whose last line still asked for a continuation; otherwise there is nothing
    // left to add.
    finish();
    return entries;
}

std::vector<std::string_view> splitFields(std::string_view entry) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    const auto endField = [&](size_t end) {
        // In a field of blanks the search runs past the field's end or finds nothing; the minimum
        // then makes the field empty.
        start = std::min(entry.find_first_not_of(" \t", start), end);
        fields.push_back(entry.substr(start, end - start));
        start = end + 1;
    };
    bool quoted = false;
    for (size_t i = 0; i < entry.size(); ++i) {
        // Passes over the escaped character, so that "/|" ends no field and an escaped quote opens
        // no quotation.
        if (entry[i] == escape)
            ++i;
        else if (entry[i] == '"')
            quoted = !quoted;
        else if (entry[i] == separator && !quoted)
            endField(i);
    }
    // The last field has no separator behind it. Even an empty entry thus gives one field, which
    // parseEntry needs for the name.
    endField(entry.size());
    return fields;
}

bool isHostName(std::string_view name) {
    return !name.empty() && name.size() <= longestString && std::ranges::all_of(split(name, '.'), isLabel);
}

std::string unquote(std::string_view value) {
    std::string text;
    for (size_t i = 0; i < value.size(); ++i) {
        // An escape at the very end adds nothing, as substr may start at the end of the text.
        if (value[i] == escape)
            text += value.substr(++i, 1);
        else if (value[i] != '"')
            text += value[i];
    }
    // For a text of blanks only, npos + 1 wraps to 0 and everything is erased.
    text.erase(text.find_last_not_of(" \t") + 1);
    return text;
}

OptionalText parseString(std::string_view value) {
    std::string text = unquote(value);
    // The limit applies to the text after unquoting, so quotes and escapes do not count.
    return text.size() <= longestString ? OptionalText(std::move(text)) : std::nullopt;
}

std::optional<uint32_t> parseTableNumber(std::string_view value) {
    value = trim(value);
    // Reads numbers as C does: "0x1F" is 31 and "017" is 15. The leading 0 of an octal number is
    // not removed, so a plain "0" still has a digit to parse.
    const int base = skip(value, "0x") || skip(value, "x") ? 16 : value.starts_with('0') ? 8 : 10;
    return parseNumber<uint32_t>(value, base);
}

std::optional<Ipv4> parseTableAddress(std::string_view value) {
    const auto parts = split(value, '.');
    if (parts.empty() || parts.size() > sizeof(Ipv4))
        return std::nullopt;
    // Needs 64 bits: a lone number fills all 32 bits, and shifting a 32-bit value that far is
    // undefined.
    uint64_t address = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        const size_t bits = i + 1 < parts.size() ? 8 : 32 - 8 * i; // The last number fills what is left.
        const auto number = parseTableNumber(parts[i]);
        if (!number || uint64_t{*number} >> bits != 0)
            return std::nullopt;
        address = address << bits | *number;
    }
    return static_cast<Ipv4>(address);
}

AddressList parseAddressList(std::string_view value) {
    std::vector<Ipv4> addresses;
    for (const std::string& word : splitWords(value)) {
        const auto address = parseTableAddress(word);
        if (!address)
            return std::nullopt;
        // Addresses after the sixteenth are dropped, yet they are still parsed, so a bad one there
        // refuses the whole list.
        if (addresses.size() < longestList)
            addresses.push_back(*address);
    }
    return addresses.empty() ? std::nullopt : AddressList(std::move(addresses));
}

std::optional<uint8_t> parseHardwareType(std::string_view value) {
    // Names go before numbers. A value that is neither counts as type 0, and maphaddrlen decides
    // on it as on the others.
    const uint32_t type = numberNamed(htnamemap, value).value_or(parseTableNumber(value).value_or(0));
    return maphaddrlen(type) ? std::optional<uint8_t>(type) : std::nullopt;
}

std::optional<MacAddress> parseHardwareAddress(std::string_view value, size_t length) {
    MacAddress address{};
    value = trim(value);
    // The dots are optional: "001a2b3c4d5e" and "00.1a.2b.3c.4d.5e" give the same address. Places
    // beyond `length` stay zero, and text left over after the last byte refuses the address.
    for (uint8_t& place : ByteSpan(address).first(length)) {
        skip(value, ".");
        skip(value, "0x");
        const auto byte = takeHexPair(value);
        if (!byte)
            return std::nullopt;
        place = *byte;
    }
    return value.empty() ? std::optional(address) : std::nullopt;
}

std::optional<int32_t> parseTimeOffset(std::string_view value) {
    value = trim(value);
    skip(value, "+");
    return isAuto(value) ? 0 : parseNumber<int32_t>(value);
}

std::optional<NumberOrAuto> parseBootSize(std::string_view value) {
    // A number above 65535 falls through to the test for "auto" and so comes to nothing.
    if (const auto blocks = parseTableNumber(value); blocks && *blocks <= UINT16_MAX)
        return NumberOrAuto{false, *blocks};
    return isAuto(value) ? std::optional(NumberOrAuto{}) : std::nullopt;
}

std::optional<NumberOrAuto> parseVendorMagic(std::string_view value) {
    for (const auto cookie : {numberNamed(cookieNames, value), parseTableAddress(value)})
        if (cookie)
            return NumberOrAuto{false, *cookie};
    return isAuto(value) ? std::optional(NumberOrAuto{}) : std::nullopt;
}

std::optional<Bytes> parseGenericOption(std::string_view field) {
    const size_t equals = field.find('=');
    // The caller has already seen the leading "T", so it is skipped here unchecked.
    const auto tag = equals == field.npos ? std::nullopt : parseTableNumber(field.substr(1, equals - 1));
    if (!tag || *tag > UINT8_MAX)
        return std::nullopt;
    const Bytes value = parseOptionValue(trim(field.substr(equals + 1)));
    // "T128=0A.0B" gives the bytes 128, 2, 10, 11. parseOptionValue keeps the value short enough
    // for the length to fit one byte.
    return ByteWriter().u8(*tag).u8(value.size()).bytes(value).take();
}

}
