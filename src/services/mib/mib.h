// The objects and groups that the suite knows, from the files of data/mib/ (whose README gives the format).
#pragma once

#include "services/snmp/codec.h"

#include <map>

namespace norvessa::inline services {

enum class Syntax { Integer, Counter, Gauge, TimeTicks, Text, Octets, Mac, Address, ObjectId };

/// One part of a table's index, named by the field of a component locator that it is taken from.
/// Number is an integer that no locator holds.
enum class IndexPart { Number, Index, Slot, Port, IndexByte, Source, Mac, Address };

struct MibObject {
    uint16_t id; ///< Its place in mibObjects().
    std::string name;
    Oid oid;
    Syntax syntax;
    uint16_t longest; ///< Bytes of a text or octet value.
    std::string label;
    std::map<int32_t, std::string> enumeration;
    std::vector<IndexPart> index; ///< Empty for a scalar.
};

using MibObjects = std::vector<const MibObject*>;

const std::vector<MibObject>& mibObjects();
const MibObject* findMibObject(std::string_view name);
/// Each name is an object, a group or a table. Empty when one is unknown.
MibObjects findMibObjects(const std::vector<std::string>& names);

std::optional<Syntax> parseSyntax(std::string_view word);
/// Numbers (or the object's names for them), texts, hexadecimal bytes, addresses and dotted identifiers.
std::optional<SnmpValue> parseValue(const MibObject& object, std::string_view text);
/// A value as an operator reads it.
std::string vFormatValueText(const MibObject& object, const SnmpValue& value);

}
