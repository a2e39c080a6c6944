// Name-value entries.
#include "probeapi/entries.h"

#include "platform/text.h"
#include "probeapi/diagnostics.h"
#include "services/attrmap/attrmap.h"

namespace norvessa::probeapi {
namespace {

constexpr size_t longestNameText = 119;
enum ScopeMode { ScopeAnyRow, ScopeSameRow };

/// By ATTRMAP's type code.
constexpr uint16_t entryTypes[] = {NV_NONE, NV_INTEGER, NV_TEXT,    NV_INTEGER,
                                   NV_OID,  NV_COUNTER, NV_COUNTER, NV_OCTETS};

uint16_t entryTypeOf(Attribute attribute) {
    const auto code = static_cast<size_t>(_FDT_ID_TO_TYPE(attribute));
    return code < std::size(entryTypes) ? entryTypes[code] : uint16_t{NV_NONE};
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

void takeValue(Entry& entry, const SnmpValue& value) {
    entry.type = entryTypeOf(entry.attribute);
    const bool isString = entry.type == NV_OCTETS || entry.type == NV_TEXT;
    if (entry.isNumber() && value.isNumber())
        entry.number = numberAs(entry.type, value.number);
    else if (entry.type == NV_OID && value.tag == SnmpTag::ObjectId)
        entry.bytes = oidText(value.oid);
    else if (isString && value.isBytes())
        entry.bytes = asText(value.bytes);
    else if (entry.isNumber() || value.tag != SnmpTag::Null)
        entry.type = NV_NONE;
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
    for (const std::string& piece : splitWords(text, ".")) {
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
    const char* const text = _FDT_ID_TO_OID(attribute);
    auto name = text && *text ? parseDotted(text) : std::nullopt;
    if (!name)
        return std::nullopt;
    if (name->size() + instance.size() > NV_MAX_SUBIDS) {
        fail(" Oid is too long for {}\n", text);
        return std::nullopt;
    }
    return joinOid(std::move(*name), instance);
}

std::optional<std::vector<VarBind>> nameBindings(const Entries& entries) {
    return convertAll(entries, [](const Entry& entry) {
        auto name = nameOf(entry.attribute, entry.instance);
        return name ? std::optional(VarBind{std::move(*name)}) : std::nullopt;
    });
}

std::optional<std::vector<VarBind>> rowBindings(const Entries& entries, uint32_t row) {
    return convertAll(entries, [row](const Entry& entry) {
        const auto name = nameOf(entry.attribute, {row});
        const auto value = valueOf(entry);
        return name && value ? std::optional(VarBind{*name, *value}) : std::nullopt;
    });
}

Entry entryFrom(const VarBind& binding) {
    const std::string name = oidText(binding.name);
    if (name.size() > longestNameText) {
        fail("oid name is too long {}", name);
        return {};
    }
    Entry entry{_FDT_OID_TO_ID(name.c_str())};
    if (entry.attribute == 0)
        return entry;
    const char* const instance = _FDT_OID_TO_OIDINST(name.c_str());
    const auto subIds = std::ranges::count(std::string_view(instance ? instance : ""), '.');
    entry.instance.assign(binding.name.end() - subIds, binding.name.end());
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
