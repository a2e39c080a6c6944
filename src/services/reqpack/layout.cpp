// The objects block and the fields of a row.
#include "services/reqpack/layout.h"

namespace norvessa::inline services {

FieldLayout layoutOf(const MibObject& object) {
    constexpr uint16_t oidRoom = 8 + (64 + 1) * sizeof(uint32_t);
    switch (object.syntax) {
    case Syntax::Integer: return {FieldType::Integer, sizeof(int32_t)};
    case Syntax::Counter: return {FieldType::Counter, sizeof(uint32_t)};
    case Syntax::Gauge: return {FieldType::Gauge, sizeof(uint32_t)};
    case Syntax::TimeTicks: return {FieldType::TimeTicks, sizeof(uint32_t)};
    case Syntax::Address: return {FieldType::Address, sizeof(tagNETADDR)};
    case Syntax::ObjectId: return {FieldType::CountedLongOid, oidRoom};
    default: return {FieldType::Counted, static_cast<uint16_t>(countedHeaderSize + object.longest)};
    }
}

Objects Objects::read(HGLOBAL handle) {
    const Locked block(handle);
    ByteReader reader(block.bytes());
    const auto header = reader.record<ObjectsHeader>();
    Objects objects{header.kind};
    for (int i = 0; i < header.count; ++i) {
        const uint16_t id = reader.u16();
        if (!reader.ok() || id >= mibObjects().size())
            return {};
        objects.list.push_back(&mibObjects()[id]);
    }
    return objects;
}

Bytes Objects::bytes() const {
    ByteWriter writer;
    writer.record(
        ObjectsHeader{kind, static_cast<uint16_t>(rowSize()), {}, static_cast<uint16_t>(list.size())});
    for (const MibObject* object : list)
        writer.u16(object->id);
    return writer.take();
}

size_t Objects::rowSize() const {
    size_t size = 0;
    for (const MibObject* object : list)
        size += layoutOf(*object).size;
    return size;
}

}
