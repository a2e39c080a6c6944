// Puts a service template together: the entries, then the identifiers that they point to.
#pragma once

#include "shared/oid.h"
#include "shared/request_block.h"

namespace norvessa::inline services {

/// The result is its own identifier base, as an inline or a record-form template must be.
class TemplateBuilder {
public:
    TemplateBuilder(Operation operation, uint16_t inputSize);

    /// `kind` is Scalar, Indexed or SameRow.
    TemplateBuilder& object(EntryKind kind, const Oid& oid, FieldType type, uint16_t offset, uint16_t size);
    TemplateBuilder& index(FieldType type, uint16_t offset, uint16_t size) {
        return add({EntryKind::Index, 0, type, offset, size});
    }
    TemplateBuilder& rangeEnd(FieldType type, uint16_t offset, uint16_t size) {
        return add({EntryKind::RangeEnd, 0, type, offset, size});
    }
    TemplateBuilder& rowCount(uint16_t offset, uint16_t width, uint16_t rowSize, uint16_t packedRowSize = 0) {
        return add({EntryKind::RowCount, 0, FieldType::Integer, offset, width, rowSize, packedRowSize});
    }
    /// Any entry, with the identifier that it points to when it has one.
    TemplateBuilder& add(tagSVCENTRY entry, std::optional<Oid> oid = std::nullopt);

    Bytes bytes() const;

private:
    std::vector<std::pair<tagSVCENTRY, std::optional<Oid>>> entries_;
};

}
