// Building requests.
#include "services/pduforms/template_builder.h"
#include "services/reqpack/layout.h"

namespace norvessa::inline services {
namespace {

struct IndexField {
    FieldType type;
    Bytes content;
};

IndexField indexField(IndexPart part, const tagCOMPLOCATOR& locator) {
    const auto number = [](uint32_t value) {
        return IndexField{FieldType::Integer, toBytes(bytesOf(value))};
    };
    switch (part) {
    case IndexPart::Index: return number(locator.lIndex);
    case IndexPart::Slot: return number(locator.bSlot);
    case IndexPart::Port: return number(locator.bPort);
    case IndexPart::IndexByte: return number(locator.bIndex);
    case IndexPart::Source: return number(locator.lSrcInd);
    case IndexPart::Mac: return {FieldType::Mac, toBytes(locator.abMac)};
    case IndexPart::Address: return {FieldType::Address, toBytes(bytesOf(locator.naAddress))};
    default: return number(0);
    }
}

/// Collects a request's input part together with the template entries that describe it.
class Layout {
public:
    Layout(const Objects& objects, const tagCOMPLOCATOR& locator) : objects_(objects) {
        uint16_t offset = 0;
        for (const MibObject* object : objects.list) {
            const bool sameRow = objects.isWalk() && offset != 0;
            const FieldLayout field = layoutOf(*object);
            const EntryKind kind = sameRow                 ? EntryKind::SameRow
                                   : object->index.empty() ? EntryKind::Scalar
                                                           : EntryKind::Indexed;
            entries_.push_back({{kind, 0, field.type, offset, field.size}, object});
            offset += field.size;
            if (kind == EntryKind::Indexed)
                addIndex(*object, objects.kind == RequestTable ? tagCOMPLOCATOR{} : locator);
        }
        if (objects.isWalk())
            input_.record(RowCount{});
    }

    ByteView input() const { return input_.data(); }

    Bytes serviceTemplate() const {
        const auto inputSize = static_cast<uint16_t>(input().size());
        TemplateBuilder builder(static_cast<Operation>(objects_.kind), inputSize);
        if (objects_.isWalk())
            builder.rowCount(inputSize - sizeof(RowCount), sizeof(RowCount), objects_.rowSize());
        for (const auto& [entry, object] : entries_)
            object ? builder.object(entry.kind, object->oid, entry.type, entry.offset, entry.size)
                   : builder.add(entry);
        return builder.bytes();
    }

private:
    void addField(EntryKind kind, const IndexField& field) {
        const auto offset = static_cast<uint16_t>(input_.position());
        entries_.push_back(
            {{kind, 0, field.type, offset, static_cast<uint16_t>(field.content.size())}, nullptr});
        input_.bytes(field.content);
    }

    void addIndex(const MibObject& object, const tagCOMPLOCATOR& locator) {
        std::vector<IndexField> ends;
        bool open = false; // A range is open from the first part that the locator leaves out.
        for (const IndexPart part : object.index) {
            IndexField field = indexField(part, locator);
            open = objects_.kind == RequestRange && (open || field.content == Bytes(field.content.size()));
            addField(EntryKind::Index, {field.type, open ? Bytes(field.content.size()) : field.content});
            ends.push_back({field.type, open ? Bytes(field.content.size(), 0xFF) : field.content});
        }
        if (objects_.kind == RequestRange)
            for (const IndexField& end : ends)
                addField(EntryKind::RangeEnd, end);
    }

    const Objects& objects_;
    ByteWriter input_;
    std::vector<std::pair<tagSVCENTRY, const MibObject*>> entries_;
};

GlobalBlock build(const Objects& objects, const tagCOMPLOCATOR& locator, const HpdTarget& target) {
    if (objects.list.empty() || objects.rowSize() > UINT16_MAX / 2 ||
        (objects.isWalk() && objects.list[0]->index.empty()))
        return GlobalBlock();
    const Layout layout(objects, locator);
    GlobalBlock serviceTemplate = GlobalBlock::copyOf(layout.serviceTemplate());
    GlobalBlock descriptors = GlobalBlock::copyOf(objects.bytes());
    tagHPD header{.marker = recordFormMarker,
                  .replyWindow = target.replyWindow,
                  .requestId = target.requestId,
                  .ownTemplate = serviceTemplate.handle(),
                  .objects = descriptors.handle(),
                  .transport = target.mode,
                  .timeoutMs = timeoutField(std::chrono::seconds(target.timeoutSeconds)),
                  .dataSize = static_cast<uint16_t>(objects.isWalk() ? UINT16_MAX : objects.rowSize()),
                  .target = target.address,
                  .inputSize = static_cast<uint16_t>(layout.input().size())};
    header.community = target.community;
    GlobalBlock request = GlobalBlock::allocate(recordFormDataOffset + header.inputSize + header.dataSize);
    if (!request || !serviceTemplate || !descriptors)
        return GlobalBlock();
    ByteWriter(request.lock().bytes()).record(header).seek(recordFormDataOffset).bytes(layout.input());
    attachBlock(request.handle(), serviceTemplate.release());
    attachBlock(request.handle(), descriptors.release());
    return request;
}

}

HGLOBAL hBuildHpdObjects(HGLOBAL objectList, RequestKind kind) {
    const Objects objects{kind, objectsOfList(objectList)};
    return objects.list.empty() ? 0 : GlobalBlock::copyOf(objects.bytes()).release();
}

HGLOBAL vAddHpdInstance(const tagCOMPLOCATOR& locator) {
    return GlobalBlock::copyOf(bytesOf(locator)).release();
}

HGLOBAL hBuildHpd(HGLOBAL objects, HGLOBAL instance, const HpdTarget& target) {
    return build(Objects::read(objects), readBlock<tagCOMPLOCATOR>(instance).value_or(tagCOMPLOCATOR{}),
                 target)
        .release();
}

HGLOBAL hBuildRangeHpd(HGLOBAL objectList, const tagCOMPLOCATOR& instance, const HpdTarget& target) {
    return build({RequestRange, objectsOfList(objectList)}, instance, target).release();
}

GlobalBlock buildRequest(const std::vector<std::string>& names, RequestKind kind, const HpdTarget& target,
                         const tagCOMPLOCATOR& instance) {
    return build({kind, findMibObjects(names)}, instance, target);
}

}
