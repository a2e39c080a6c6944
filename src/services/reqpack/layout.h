// How REQPACK lays objects out in a request. Private to this folder.
#pragma once

#include "services/reqpack/reqpack.h"

namespace norvessa::inline services {

#pragma pack(push, 1)
/// The start of an objects block. The objects' ids follow, a u16 each.
struct ObjectsHeader {
    RequestKind kind = RequestGet;
    uint16_t rowSize = 0;
    uint8_t reserved[40] = {};
    uint16_t count = 0;
};
#pragma pack(pop)
static_assert(offsetof(ObjectsHeader, count) == 44);

struct Objects {
    RequestKind kind = RequestGet;
    MibObjects list;

    /// The list is empty for a handle that is no objects block.
    static Objects read(HGLOBAL block);
    Bytes bytes() const;
    size_t rowSize() const;
    bool isWalk() const { return kind == RequestTable || kind == RequestRange; }
};

struct FieldLayout {
    FieldType type;
    uint16_t size;
};
FieldLayout layoutOf(const MibObject& object);

/// A counted field starts with its room and its length, a u16 each.
constexpr uint16_t countedHeaderSize = 4;
/// The input part of a table request ends with the number of rows.
using RowCount = uint32_t;

}
