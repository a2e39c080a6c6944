// One step of a table walk: a plain row, or the packed rows of an octet string.
#include "translator/answers.h"
#include "translator/instances.h"
#include "translator/values.h"

namespace norvessa::xltr {
namespace {

using Ending = std::optional<XltrResult>;
constexpr std::nullopt_t goesOn = std::nullopt;

/// A row past the range's end ends the walk with success.
Ending endingOf(XltrResult result) {
    return !failed(result) ? Ending(goesOn) : result == XltrResult::EmptyRange ? XltrResult::Success : result;
}

ByteSpan rowArea(const Request& request, size_t offset) {
    return request.values->subspan(std::min(offset, request.values->size()));
}

bool advances(const Request& request, const tagWALKSTATE& walk) {
    const Object& object = request.form.objects.front();
    Oid instance;
    return failed(request.buildInstance(object, false, instance)) || // Reported when the next step is built.
           joinOid(request.form.oidOf(object.entry).value_or(Oid()), instance) > walk.asked;
}

/// A walk whose agent answers a step with a row it gave already, or with one before it. Only a first answer
/// that repeats a walk's start from the table's top (an instance of zeros) is an empty table; a walk that
/// began at a row (the next block of a table, or a range) had that row already, and the table goes on past it
/// unread.
XltrResult notMovingOn(const Request& request, const tagWALKSTATE& walk, size_t rows) {
    const Oid column = request.form.oidOf(request.form.objects.front().entry).value_or(Oid());
    const bool fromTop = !startsWith(walk.asked, column) ||
                         std::all_of(walk.asked.begin() + column.size(), walk.asked.end(),
                                     [](uint32_t subIdentifier) { return subIdentifier == 0; });
    return rows > 0 || !fromTop ? XltrResult::NotIncreasing : XltrResult::Success;
}

Ending storeRow(Request& request, tagWALKSTATE& walk, const std::vector<VarBind>& bindings) {
    for (size_t i = 0; i < bindings.size(); ++i) {
        Object& object = request.form.objects[i];
        std::span<const uint32_t> instance;
        if (!inColumn(request.form, object, bindings[i], instance))
            return XltrResult::Success;
        XltrResult result = checkTag(object.entry.type, bindings[i].value.tag);
        if (!failed(result))
            result = storeInstance(request.form, object, instance, request.input);
        if (!failed(result) && request.form.isRange() && object.entry.kind == EntryKind::Indexed)
            result = testRange(request.form, object, request.input);
        if (!failed(result))
            result = storeValue(object, bindings[i].value, rowArea(request, walk.bytesStored()));
        if (failed(result))
            return endingOf(result);
    }
    // The same question would be asked for ever, and the row is a repeat: of the last one, or of the name
    // that the first step asked for.
    if (!advances(request, walk))
        return notMovingOn(request, walk, walk.rows);
    ++walk.rows;
    return goesOn;
}

XltrResult convertColumn(const tagSVCENTRY& column, ByteView packedRow, Bytes& converted) {
    ByteReader reader(packedRow, column.rowSize);
    converted = toBytes(reader.bytes(column.packedSize));
    if (!reader.ok())
        return XltrResult::OutOfBounds;
    switch (column.type) {
    case FieldType::ColumnBytes: return XltrResult::Success;
    case FieldType::ColumnInteger:
        std::ranges::reverse(converted);
        return !converted.empty() && converted.size() <= sizeof(uint32_t) ? XltrResult::Success
                                                                          : XltrResult::BadIntegerWidth;
    case FieldType::ColumnAddress:
        converted.insert(converted.begin(), tagNETADDR::fromBytes(converted).family);
        return converted.front() != FamilyNone ? XltrResult::Success : XltrResult::BadOperation;
    default: return XltrResult::BadIndexType;
    }
}

XltrResult storeIndexColumns(Request& request, const Object& object, ByteView packedRow) {
    auto index = object.index.begin();
    for (const Entry& column : request.form.columns) {
        if (column.oidOffset == 0 || index == object.index.end())
            continue;
        Bytes converted;
        if (const XltrResult result = convertColumn(column, packedRow, converted); failed(result))
            return result;
        const auto field = fieldOf(request.input, *index++);
        if (!field || field->size() < converted.size())
            return field ? XltrResult::IndexFieldTooSmall : XltrResult::OutOfBounds;
        ByteWriter(*field).bytes(converted).zeros(field->size() - converted.size());
    }
    return XltrResult::Success;
}

XltrResult storeColumns(const Request& request, ByteView packedRow, ByteSpan row) {
    for (const Entry& column : request.form.columns) {
        Bytes converted;
        if (column.size == 0)
            continue;
        if (const XltrResult result = convertColumn(column, packedRow, converted); failed(result))
            return result;
        if (!ByteWriter(row, column.offset).bytes(converted).ok())
            return XltrResult::OutOfBounds;
    }
    return XltrResult::Success;
}

Ending unpackValue(Request& request, tagWALKSTATE& walk, ByteView value) {
    const Object& indexed = request.form.objects.front();
    const size_t packedSize = request.form.rowCount->packedSize;
    size_t count = 0;
    XltrResult result = packedSize > 0 ? XltrResult::Success : XltrResult::OutOfBounds;
    for (; !failed(result) && value.size() >= packedSize; value = value.subspan(packedSize)) {
        const ByteView packedRow = value.first(packedSize);
        const size_t offset = walk.bytesStored() + count * walk.rowSize;
        result = storeIndexColumns(request, indexed, packedRow);
        if (!failed(result) && request.form.isRange())
            result = testRange(request.form, indexed, request.input);
        if (!failed(result))
            result = walk.dataSize < offset + walk.rowSize
                         ? XltrResult::MoreRows
                         : storeColumns(request, packedRow, rowArea(request, offset));
        count += !failed(result);
    }
    if (!failed(result) || result == XltrResult::EmptyRange)
        walk.rows += count;
    return endingOf(failed(result) || value.empty() ? result : XltrResult::ValueCut);
}

Ending storePackedRows(Request& request, tagWALKSTATE& walk, const std::vector<VarBind>& bindings) {
    const size_t rowsBefore = walk.rows;
    for (size_t i = 0; i < bindings.size(); ++i) {
        const Object& object = request.form.objects[i];
        std::span<const uint32_t> instance;
        if (!inColumn(request.form, object, bindings[i], instance) ||
            failed(checkTag(object.entry.type, bindings[i].value.tag)))
            return XltrResult::Success;
        if (bindings[i].value.tag != SnmpTag::OctetString)
            return XltrResult::NotOctets;
        if (const Ending ending = unpackValue(request, walk, bindings[i].value.bytes))
            return ending;
    }
    if (walk.rows > rowsBefore && advances(request, walk))
        return goesOn;
    // The same question would be asked for ever, and these rows are repeats, as in a plain walk.
    walk.rows = rowsBefore;
    return notMovingOn(request, walk, rowsBefore);
}

}

Ending storeWalkStep(Request& request, tagWALKSTATE& walk, const std::vector<VarBind>& bindings) {
    walk.resent = false;
    if (const Ending ending = (request.form.isPacked() ? storePackedRows : storeRow)(request, walk, bindings))
        return ending;
    // The next step goes out only while the block has room for its row.
    return walk.bytesStored() + walk.rowSize <= walk.dataSize ? Ending(goesOn) : XltrResult::MoreRows;
}

}
