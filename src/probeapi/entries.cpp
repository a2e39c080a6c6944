// Name-value entries.
#include "probeapi/entries.h"

#include "platform/tasks.h"
#include "platform/text.h"
#include "probeapi/diagnostics.h"
#include "services/attrmap/attrmap.h"

#include <map>
#include <unordered_map>

namespace norvessa::probeapi {
namespace {

constexpr size_t longestNameText = 119;
enum ScopeMode { ScopeAnyRow, ScopeSameRow };

/// By ATTRMAP's type code.
constexpr uint16_t entryTypes[] = {NV_NONE, NV_INTEGER, NV_TEXT,    NV_INTEGER,
                                   NV_OID,  NV_COUNTER, NV_COUNTER, NV_OCTETS};

/// What ATTRMAP says of an attribute, asked once: its answers never change, and every request and answer
/// needs them.
struct KnownAttribute {
    bool asked = false;
    const char* text = nullptr; ///< The dotted identifier, or null.
    std::optional<Oid> name;
    uint16_t type = NV_NONE;
};

/// The attributes met so far, by id and by identifier. Identifiers are leaves of the MIB, so none starts
/// another, and a name belongs to the identifier just before it, if to any that is known.
class KnownAttributes {
public:
    const KnownAttribute& of(Attribute attribute) {
        KnownAttribute& known = byId_[attribute];
        if (!std::exchange(known.asked, true)) {
            const auto code = static_cast<size_t>(_FDT_ID_TO_TYPE(attribute));
            known.type = code < std::size(entryTypes) ? entryTypes[code] : uint16_t{NV_NONE};
            known.text = _FDT_ID_TO_OID(attribute);
            known.name = known.text && *known.text ? parseDotted(known.text) : std::nullopt;
            if (known.name)
                byName_.emplace(*known.name, attribute);
        }
        return known;
    }
    /// The attribute whose identifier starts `name`, with the length of that identifier; 0 for none known.
    std::pair<Attribute, size_t> owning(const Oid& name) const {
        const auto next = byName_.upper_bound(name);
        if (next == byName_.begin())
            return {};
        const auto& [own, attribute] = *std::prev(next);
        return own.size() <= name.size() && std::equal(own.begin(), own.end(), name.begin())
                   ? std::pair(attribute, own.size())
                   : std::pair<Attribute, size_t>();
    }

private:
    std::unordered_map<Attribute, KnownAttribute> byId_;
    std::map<Oid, Attribute> byName_;
};

KnownAttributes& knownAttributes() {
    return desktopState<KnownAttributes>();
}

uint16_t entryTypeOf(Attribute attribute) {
    return knownAttributes().of(attribute).type;
}

/// The length of the name as dotted text.
size_t dottedLength(const Oid& name) {
    size_t length = name.empty() ? 0 : name.size() - 1;
    for (uint32_t subId : name)
        for (length += 1; subId >= 10; subId /= 10)
            ++length;
    return length;
}

int64_t numberAs(uint16_t type, int64_t number) {
    return type == NV_INTEGER ? int64_t{static_cast<int32_t>(number)}
                              : int64_t{static_cast<uint32_t>(number)};
}

/// Converts each item; nothing when one fails.
template <class Items, class Convert>
auto convertAll(const Items& items, Convert convert) {
    using Converted = std::vector<typename decltype(convert(*items.begin()))::value_type>;
    std::optional<Converted> all(std::in_place);
    all->reserve(items.size());
    for (const auto& item : items) {
        auto one = convert(item);
        if (!one)
            return std::optional<Converted>();
        all->push_back(std::move(*one));
    }
    return all;
}

std::optional<Entry> importName(const tagNVENTRY& from) {
    if (from.instanceCount == 0)
        return Entry{from.attribute};
    if (!from.instance || from.instanceCount > NV_MAX_SUBIDS)
        return std::nullopt;
    return Entry{from.attribute, Oid(from.instance, from.instance + from.instanceCount)};
}

std::optional<Entry> importColumn(const tagNVENTRY& from) {
    Entry entry{from.attribute, {}, from.type};
    const bool counted = (from.type == NV_OCTETS || from.type == NV_TEXT) && from.length > 0;
    if (entry.isNumber()) {
        entry.number = numberAs(from.type, from.value.number);
    } else if (counted || from.type == NV_OID) {
        const char* const text = from.value.text;
        if (!text)
            return std::nullopt;
        entry.bytes.assign(text, counted ? from.length : std::strlen(text));
    }
    return entry;
}

std::optional<Entries> import(const tagNAMEVALUE& record,
                              std::optional<Entry> (*convert)(const tagNVENTRY&)) {
    if (record.count > NV_MAX_ENTRIES)
        return std::nullopt;
    return convertAll(std::span(record.entries, record.count), convert);
}

std::optional<SnmpValue> valueOf(const Entry& entry) {
    switch (entry.type) {
    case NV_OCTETS:
    case NV_TEXT: return SnmpValue::text(entry.bytes);
    case NV_COUNTER: return SnmpValue{SnmpTag::Counter, entry.number};
    case NV_INTEGER: return SnmpValue::integer(static_cast<int32_t>(entry.number));
    case NV_OID:
        if (const auto oid = parseDotted(entry.bytes))
            return SnmpValue::objectId(*oid);
        return std::nullopt;
    default: return SnmpValue();
    }
}

/// Whether the value is of the entry's type, and a number one that its 32 bits hold.
bool suits(uint16_t type, const SnmpValue& value) {
    switch (type) {
    case NV_INTEGER: return value.tag == SnmpTag::Integer && value.fitsItsTag();
    case NV_COUNTER: return value.isNumber() && value.tag != SnmpTag::Integer && value.fitsItsTag();
    case NV_OID: return value.tag == SnmpTag::ObjectId;
    case NV_OCTETS:
    case NV_TEXT: return value.tag == SnmpTag::OctetString;
    default: return false;
    }
}

/// A value that does not suit the attribute's type leaves the entry without one, as does a missing number;
/// a missing string or identifier is an empty one.
void takeValue(Entry& entry, const SnmpValue& value) {
    entry.type = entryTypeOf(entry.attribute);
    if (!suits(entry.type, value)) {
        if (entry.isNumber() || value.tag != SnmpTag::Null)
            entry.type = NV_NONE;
    } else if (entry.isNumber()) {
        entry.number = value.number;
    } else {
        entry.bytes = entry.type == NV_OID ? oidText(value.oid) : asText(value.bytes);
    }
}

bool isOutOfScope(uint16_t mode, const tagNVENTRY& returned, const tagNVENTRY& start) {
    if (returned.attribute == 0 || returned.attribute != start.attribute ||
        returned.instanceCount < start.instanceCount)
        return true;
    for (size_t i = 0; mode <= ScopeSameRow && i < start.instanceCount; ++i) {
        const bool fixed = mode == ScopeSameRow && i == 0;
        if (fixed ? returned.instance[i] != start.instance[i] : returned.instance[i] < start.instance[i])
            return true;
    }
    return false;
}

}

std::optional<Oid> parseDotted(std::string_view text) {
    Oid oid;
    for (size_t start = text.find_first_not_of('.'); start != text.npos;) {
        const size_t end = std::min(text.find('.', start), text.size());
        const std::string piece(text.substr(start, end - start));
        start = text.find_first_not_of('.', end);
        const unsigned long long number = std::strtoull(piece.c_str(), nullptr, 10);
        if (oid.size() == NV_MAX_SUBIDS) {
            fail(" field has too many id's in oid {}", text);
            return std::nullopt;
        }
        if (number > UINT32_MAX)
            return std::nullopt;
        oid.push_back(static_cast<uint32_t>(number));
    }
    return oid;
}

std::optional<Entries> importNames(const tagNAMEVALUE& record) {
    return import(record, importName);
}

std::optional<Entries> importColumns(const tagNAMEVALUE& record) {
    return import(record, importColumn);
}

std::optional<uint32_t> rowOf(const tagNAMEVALUE& record) {
    const tagNVENTRY& first = record.entries[0];
    if (record.count == 0 || first.instanceCount == 0 || !first.instance)
        return std::nullopt;
    return first.instance[0];
}

void exportEntries(const Entries& entries, tagNAMEVALUE& record) {
    record = {};
    record.count = static_cast<uint16_t>(std::min<size_t>(entries.size(), NV_MAX_ENTRIES));
    for (size_t i = 0; i < record.count; ++i) {
        const Entry& from = entries[i];
        tagNVENTRY& to = record.entries[i];
        to = {from.attribute,
              from.type,
              static_cast<uint16_t>(from.bytes.size()),
              {from.number},
              static_cast<uint16_t>(from.instance.size()),
              from.instance.empty() ? nullptr : from.instance.data()};
        if (from.type != NV_NONE && !from.isNumber())
            to.value.text = from.bytes.c_str();
    }
}

std::optional<Oid> nameOf(Attribute attribute, const Oid& instance) {
    const KnownAttribute& known = knownAttributes().of(attribute);
    if (!known.name)
        return std::nullopt;
    if (known.name->size() + instance.size() > NV_MAX_SUBIDS) {
        fail(" Oid is too long for {}\n", known.text);
        return std::nullopt;
    }
    Oid name;
    name.reserve(known.name->size() + instance.size());
    name.insert(name.end(), known.name->begin(), known.name->end());
    name.insert(name.end(), instance.begin(), instance.end());
    return name;
}

std::optional<std::vector<VarBind>> nameBindings(const Oid& first, const Entries& entries) {
    std::optional<std::vector<VarBind>> bindings(std::in_place);
    bindings->reserve(entries.size() + 1);
    bindings->push_back({first});
    for (const Entry& entry : entries) {
        auto name = nameOf(entry.attribute, entry.instance);
        if (!name)
            return std::nullopt;
        bindings->push_back({std::move(*name)});
    }
    return bindings;
}

std::optional<std::vector<VarBind>> rowBindings(const Entries& entries, uint32_t row) {
    return convertAll(entries, [row](const Entry& entry) {
        const auto name = nameOf(entry.attribute, {row});
        const auto value = valueOf(entry);
        return name && value ? std::optional(VarBind{*name, *value}) : std::nullopt;
    });
}

Entry entryFrom(const VarBind& binding) {
    if (dottedLength(binding.name) > longestNameText) {
        fail("oid name is too long {}", oidText(binding.name));
        return {};
    }
    KnownAttributes& known = knownAttributes();
    auto [attribute, ownLength] = known.owning(binding.name);
    if (attribute == 0) { // Not met yet: ATTRMAP tells, and from then on the table knows.
        const std::string name = oidText(binding.name);
        attribute = _FDT_OID_TO_ID(name.c_str());
        if (attribute == 0)
            return {};
        const char* const instance = _FDT_OID_TO_OIDINST(name.c_str());
        ownLength = binding.name.size() - std::ranges::count(std::string_view(instance ? instance : ""), '.');
        known.of(attribute);
    }
    Entry entry{attribute, Oid(binding.name.begin() + static_cast<ptrdiff_t>(ownLength), binding.name.end())};
    takeValue(entry, binding.value);
    return entry;
}

Attribute controlColumn(std::string_view table, std::string_view suffix) {
    const std::string_view base =
        table.substr(0, table.find(table == "hostTopNControlTable" ? "Control" : "Table"));
    return _FDT_NAME_TO_ID(std::string(base).append(suffix).c_str());
}

std::string_view tableOf(Attribute attribute) {
    const char* const table = _FDT_ID_TO_TABLE_NAME(attribute);
    return table ? table : "";
}

bool isOutOfScope(uint16_t mode, const tagNAMEVALUE& returned, const tagNAMEVALUE& start) {
    if (returned.count == 0 || returned.count != start.count || returned.count > NV_MAX_ENTRIES)
        return true;
    for (size_t i = 0; i < returned.count; ++i)
        if (isOutOfScope(mode, returned.entries[i], start.entries[i]))
            return true;
    return false;
}

}
