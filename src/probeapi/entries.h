// Name-value entries: the library's own form, and the ways to and from callers' records and bindings.
#pragma once

#include "probeapi/probelnk.h"
#include "services/snmp/codec.h"

namespace norvessa::probeapi {

using Attribute = uint16_t;

struct Entry {
    Attribute attribute = 0;
    Oid instance;
    uint16_t type = NV_NONE;
    int64_t number = 0;
    std::string bytes; ///< Of a string, or the dotted text of an identifier.

    static Entry integer(Attribute attribute, int64_t value) { return {attribute, {}, NV_INTEGER, value}; }
    static Entry string(Attribute attribute, uint16_t type, std::string_view value) {
        return {attribute, {}, type, 0, std::string(value)};
    }
    bool isNumber() const { return type == NV_INTEGER || type == NV_COUNTER; }
    /// The first sub-identifier of the instance; 0 when there is none.
    uint32_t row() const { return instance.empty() ? 0 : instance.front(); }
};
using Entries = std::vector<Entry>;

/// Each piece between dots counts as the number that it starts with. Nothing for too many or too large ones.
std::optional<Oid> parseDotted(std::string_view text);

/// A caller's record, read as names or as columns with values. The fields of the other form may hold
/// anything.
std::optional<Entries> importNames(const tagNAMEVALUE& record);
std::optional<Entries> importColumns(const tagNAMEVALUE& record);
/// The first sub-identifier of entry 0's instance.
std::optional<uint32_t> rowOf(const tagNAMEVALUE& record);
/// The record points into `entries`.
void exportEntries(const Entries& entries, tagNAMEVALUE& record);

/// The attribute's identifier and the instance. Nothing for an unknown attribute or a name that is too long.
std::optional<Oid> nameOf(Attribute attribute, const Oid& instance = {});
/// `first`, then the entries' names, each with its own instance; none has a value.
std::optional<std::vector<VarBind>> nameBindings(const Oid& first, const Entries& entries);
/// The entries' values, all in one row.
std::optional<std::vector<VarBind>> rowBindings(const Entries& entries, uint32_t row);
/// An unknown name gives attribute 0; a value that does not suit its attribute gives no type.
Entry entryFrom(const VarBind& binding);

/// A control table's "Status", "Owner", "DataSource" or "Community" column; 0 when it has none.
Attribute controlColumn(std::string_view table, std::string_view suffix);
/// The table that an attribute belongs to; empty when unknown.
std::string_view tableOf(Attribute attribute);

bool isOutOfScope(uint16_t mode, const tagNAMEVALUE& returned, const tagNAMEVALUE& start);

}
