// Puts a service template together.
#include "services/pduforms/template_builder.h"

namespace norvessa::inline services {

TemplateBuilder::TemplateBuilder(Operation operation, uint16_t inputSize) {
    add({EntryKind::Header, 0, static_cast<FieldType>(operation), inputSize});
}

TemplateBuilder& TemplateBuilder::object(EntryKind kind, const Oid& oid, FieldType type, uint16_t offset,
                                         uint16_t size) {
    ++entries_.front().first.size;
    return add({kind, 0, type, offset, size}, oid);
}

TemplateBuilder& TemplateBuilder::add(tagSVCENTRY entry, std::optional<Oid> oid) {
    entries_.emplace_back(entry, std::move(oid));
    return *this;
}

Bytes TemplateBuilder::bytes() const {
    const size_t oidsStart = (entries_.size() + 1) * sizeof(tagSVCENTRY);
    ByteWriter entries, oids;
    for (auto [entry, oid] : entries_) {
        if (oid) {
            entry.oidOffset = static_cast<uint16_t>(oidsStart + oids.position());
            writeShortOid(oids, *oid);
        }
        entries.record(entry);
    }
    return entries.record(tagSVCENTRY{}).bytes(oids.data()).take();
}

}
