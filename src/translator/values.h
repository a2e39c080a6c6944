// Values between the fields of a value area and variable bindings.
#pragma once

#include "services/snmp/codec.h"
#include "translator/service_template.h"

namespace norvessa::xltr {

/// For a SET or a trap; nothing when the field cannot give a value.
std::optional<SnmpValue> valueOfField(const Object& object, ByteSpan values, uint8_t targetFamily);

/// Whether an answer's tag suits the type.
XltrResult checkTag(FieldType type, SnmpTag tag);
/// Stores a value whose tag has passed checkTag.
XltrResult storeValue(const Object& object, const SnmpValue& value, ByteSpan values);

}
