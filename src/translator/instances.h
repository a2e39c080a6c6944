// Instances between the index fields of an input part and sub-identifiers, and the test of a range's end.
#pragma once

#include "translator/service_template.h"

namespace norvessa::xltr {

/// Appends what one index field contributes.
XltrResult appendIndex(const tagSVCENTRY& entry, ByteSpan input, Operation operation, Oid& instance);

/// Writes the instance of an answer back into the object's index fields. `trapSide` is the family that a
/// received trap came over, and FamilyNone for an answer.
XltrResult storeInstance(ServiceTemplate& form, Object& object, std::span<const uint32_t> instance,
                         ByteSpan input, AddrFamily trapSide = FamilyNone);

/// EmptyRange when the object's index fields lie past the range-end fields.
XltrResult testRange(const ServiceTemplate& form, const Object& object, ByteSpan input);

}
