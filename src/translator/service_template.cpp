// Reading a service template, and the plain fields that it describes.
#include "translator/service_template.h"

namespace norvessa::xltr {

XltrResult ServiceTemplate::read(ByteSpan entries, ByteView base) {
    *this = {};
    entries_ = entries;
    base_ = base;
    ByteReader reader(entries);
    const auto header = reader.record<tagSVCENTRY>();
    if (header.kind != EntryKind::Header)
        return XltrResult::BadTemplateHeader;
    operation = static_cast<Operation>(header.type);
    inputSize = header.offset;
    bindingCount = header.size;
    // The end entry needs no more than its kind word.
    while (ByteReader(reader).record<EntryKind>() != EntryKind::End && reader.ok() && !strayEntry) {
        const size_t position = reader.position();
        add({reader.record<tagSVCENTRY>(), position});
    }
    return strayEntry || (reader.ok() && reader.remaining() >= sizeof(EntryKind)) ? XltrResult::Success
                                                                                  : XltrResult::OutOfBounds;
}

void ServiceTemplate::add(const Entry& entry) {
    const EntryKind kind = entry.kind;
    if (!columns.empty() || (kind == EntryKind::Column && isPacked()))
        columns.push_back(entry);
    else if (kind == EntryKind::RowCount && isWalk() && entry.position == sizeof(tagSVCENTRY))
        rowCount = entry;
    else if (kind == EntryKind::Scalar || kind == EntryKind::Indexed || kind == EntryKind::SameRow)
        objects.push_back({entry});
    else if (kind == EntryKind::Index && !objects.empty())
        objects.back().index.push_back(entry);
    else if (kind == EntryKind::Length && !objects.empty())
        objects.back().length = entry;
    else if (kind == EntryKind::RangeEnd && !objects.empty())
        rangeEnds.push_back(entry);
    else if (kind != EntryKind::Skipped)
        strayEntry = true;
}

std::optional<Oid> ServiceTemplate::oidOf(const tagSVCENTRY& entry) const {
    ByteReader reader(base_, entry.oidOffset);
    Oid oid = readShortOid(reader);
    return reader.ok() ? std::optional(std::move(oid)) : std::nullopt;
}

void ServiceTemplate::writeBack(const Entry& entry) {
    ByteWriter(entries_, entry.position).record<tagSVCENTRY>(entry);
}

uint32_t readUnsigned(ByteView field) {
    uint32_t value = 0;
    for (size_t i = std::min(field.size(), sizeof value); i-- > 0;)
        value = value << 8 | field[i];
    return value;
}

void writeUnsigned(ByteSpan field, uint32_t value) {
    for (uint8_t& byte : field)
        byte = static_cast<uint8_t>(std::exchange(value, value >> 8));
}

XltrResult writeCount(ByteSpan area, const tagSVCENTRY& entry, size_t count) {
    const auto field = fieldOf(area, entry);
    if (!isIntegerWidth(entry.size))
        return XltrResult::BadCountWidth;
    if (!field)
        return XltrResult::OutOfBounds;
    if (entry.size == 1 && count > UINT8_MAX)
        return XltrResult::CountTooLarge;
    writeUnsigned(*field, static_cast<uint32_t>(count));
    return XltrResult::Success;
}

}
