// A service template, read into its objects and checked against its block.
#pragma once

#include "shared/oid.h"
#include "shared/request_block.h"

namespace norvessa::xltr {

constexpr bool failed(XltrResult result) {
    return result != XltrResult::Success;
}

/// An entry and its place in the template, for the few cases that write one back.
struct Entry : tagSVCENTRY {
    size_t position = 0;
};

/// An object entry with the entries that follow it.
struct Object {
    Entry entry;
    std::vector<Entry> index;
    std::optional<Entry> length;
};

class ServiceTemplate {
public:
    /// Both spans must stay valid while this is used. `base` holds the identifiers.
    XltrResult read(ByteSpan entries, ByteView base);

    /// The identifier that an entry points to; nothing when it leaves the base.
    std::optional<Oid> oidOf(const tagSVCENTRY& entry) const;
    void writeBack(const Entry& entry);

    bool isWalk() const { return operation >= Operation::Walk && operation <= Operation::PackedRangeWalk; }
    bool isPacked() const {
        return operation == Operation::PackedWalk || operation == Operation::PackedRangeWalk;
    }
    bool isRange() const {
        return operation == Operation::RangeWalk || operation == Operation::PackedRangeWalk;
    }

    Operation operation{};
    uint16_t inputSize = 0;
    uint16_t bindingCount = 0;
    std::optional<Entry> rowCount;
    std::vector<Object> objects;
    std::vector<Entry> rangeEnds;
    std::vector<Entry> columns;
    /// An entry that is no object stands where the next object should be.
    bool strayEntry = false;

private:
    void add(const Entry& entry);

    ByteSpan entries_;
    ByteView base_;
};

/// `size` bytes at `offset`; nothing when they leave the area.
inline std::optional<ByteSpan> fieldAt(ByteSpan area, size_t offset, size_t size) {
    return holds(area, offset, size) ? std::optional(area.subspan(offset, size)) : std::nullopt;
}
inline std::optional<ByteSpan> fieldOf(ByteSpan area, const tagSVCENTRY& entry) {
    return fieldAt(area, entry.offset, entry.size);
}

constexpr bool isIntegerWidth(size_t width) {
    return width == 1 || width == 2 || width == 4;
}
/// Little-endian, at the field's own width of up to 4 bytes.
uint32_t readUnsigned(ByteView field);
void writeUnsigned(ByteSpan field, uint32_t value);
/// Into a row-count or length field.
XltrResult writeCount(ByteSpan area, const tagSVCENTRY& entry, size_t count);

}
