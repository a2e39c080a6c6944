// The values in a request's value area.
#include "services/reqpack/layout.h"

namespace norvessa::inline services {
namespace {

struct Reply {
    explicit Reply(HGLOBAL handle)
        : block(handle), header(ByteReader(block.bytes()).record<tagHPD>()),
          objects(header.isRecordForm() ? Objects::read(header.objects) : Objects()) {}

    size_t valuesOffset() const { return recordFormDataOffset + header.inputSize; }
    uint16_t rowCount() const {
        return objects.isWalk() ? ByteReader(block.bytes(), valuesOffset() - sizeof(RowCount)).u16()
                                : !objects.list.empty();
    }

    Locked block;
    tagHPD header;
    Objects objects;
};

}

int iGetHpdKind(HGLOBAL serviceTemplate) {
    const auto header = readBlock<tagSVCENTRY>(serviceTemplate);
    return header && header->kind == EntryKind::Header ? static_cast<int>(header->type) : 0;
}

int iGetHpdVarbindCount(HGLOBAL reply) {
    return Reply(reply).rowCount();
}

int iGetVarbindObject(HGLOBAL handle, size_t index, const MibObject*& object) {
    const Reply reply(handle);
    object = index < reply.objects.list.size() ? reply.objects.list[index] : nullptr;
    return object ? 0 : -1;
}

int iDecodeNextValue(const MibObject& object, ByteReader& cursor, SnmpValue& value) {
    const FieldLayout layout = layoutOf(object);
    ByteReader field(cursor.bytes(layout.size));
    switch (layout.type) {
    case FieldType::Integer: value = SnmpValue::integer(field.record<int32_t>()); break;
    case FieldType::Counter: value = {SnmpTag::Counter, field.u32()}; break;
    case FieldType::Gauge: value = {SnmpTag::Gauge, field.u32()}; break;
    case FieldType::TimeTicks: value = {SnmpTag::TimeTicks, field.u32()}; break;
    case FieldType::Address: {
        const auto address = field.record<tagNETADDR>();
        value = SnmpValue::octets(address.bytes(),
                                  address.family == FamilyIpx ? SnmpTag::OctetString : SnmpTag::IpAddress);
        break;
    }
    case FieldType::CountedLongOid:
        value = SnmpValue::objectId({});
        field.skip(sizeof(uint16_t));
        for (int count = field.u16(); count > 0 && field.ok(); --count)
            value.oid.push_back(field.u32());
        break;
    default: field.skip(sizeof(uint16_t)); value = SnmpValue::octets(field.bytes(field.u16()));
    }
    return field.ok() ? 0 : -1;
}

std::optional<std::vector<Row>> decodeRows(HGLOBAL handle) {
    const Reply reply(handle);
    if (reply.objects.list.empty())
        return std::nullopt;
    std::vector<Row> rows(reply.rowCount());
    ByteReader cursor(reply.block.bytes(), reply.valuesOffset());
    for (Row& row : rows)
        for (const MibObject* object : reply.objects.list)
            if (iDecodeNextValue(*object, cursor, row.emplace_back(Cell{object}).value) != 0)
                return std::nullopt;
    return rows;
}

int iDecodeHpdVarbind(HGLOBAL reply, SnmpValue& value) {
    const auto rows = decodeRows(reply);
    if (!rows || rows->empty())
        return -1;
    value = rows->front().front().value;
    return 0;
}

bool setHpdValue(HGLOBAL handle, size_t index, const SnmpValue& value) {
    const Reply request(handle);
    const MibObjects& list = request.objects.list;
    if (index >= list.size())
        return false;
    const FieldLayout layout = layoutOf(*list[index]);
    ByteWriter field;
    if (layout.type == FieldType::Address) {
        field.record(tagNETADDR::fromBytes(value.bytes));
    } else if (layout.type == FieldType::Counted) {
        field.u16(layout.size - countedHeaderSize).u16(value.bytes.size()).bytes(value.bytes);
    } else if (layout.type == FieldType::CountedLongOid) {
        field.u16(layout.size - 2 * countedHeaderSize).u16(value.oid.size());
        for (const uint32_t subId : value.oid)
            field.u32(subId);
    } else {
        field.u32(static_cast<uint32_t>(value.number));
    }
    const size_t offset =
        request.valuesOffset() + Objects{RequestSet, {list.begin(), list.begin() + index}}.rowSize();
    return field.position() <= layout.size &&
           ByteWriter(request.block.bytes(), offset).bytes(field.data()).ok();
}

}
