// The templates of the suite's services.
#include "services/pduforms/pduforms.h"

#include "platform/programs.h"
#include "services/mib/mib.h"
#include "services/pduforms/template_builder.h"

namespace norvessa::inline services {
namespace {

struct Layout {
    FieldType type;
    uint16_t size;
};
constexpr Layout byteField{FieldType::Unsigned, 1};
constexpr Layout wordField{FieldType::Unsigned, 2};
constexpr Layout wordIndex{FieldType::Integer, 2};
constexpr Layout macField{FieldType::Mac, sizeof(MacAddress)};
constexpr Layout addressField{FieldType::Address, sizeof(tagNETADDR)};

struct Column {
    std::string_view object;
    uint16_t offset;
    Layout layout;
};
struct Index {
    uint16_t offset;
    Layout layout;
    uint16_t rangeEndOffset = 0;
};

/// A table walk: its input part holds the index fields and a u16 row count; the rows follow it.
struct TableForm {
    std::array<uint16_t, 2> services;
    uint16_t inputSize;
    uint16_t rowCountOffset;
    uint16_t rowSize;
    std::array<Index, 3> index;
    std::array<Column, 4> columns;
};

constexpr TableForm tableForms[] = {
    {{ServiceEthernetTopology, ServiceEthernetEntries},
     28,
     26,
     26,
     {{{2, addressField}}},
     {{{"kxEnetTopAddr", 2, addressField},
       {"kxEnetTopChassisType", 19, byteField},
       {"kxEnetTopFlag", 25, byteField}}}},
    {{ServiceRingTopology, ServiceRingEntries},
     24,
     22,
     23,
     {{{0, addressField}}},
     {{{"kxRingTopAddr", 0, addressField}, {"kxRingTopFlag", 15, byteField}}}},
    {{ServiceM9EthernetTopology},
     39,
     26,
     37,
     {{{0, addressField}, {13, addressField}}},
     {{{"kxM9EnetTopSegment", 0, addressField},
       {"kxM9EnetTopAddr", 13, addressField},
       {"kxM9EnetTopChassisType", 30, byteField},
       {"kxM9EnetTopFlag", 36, byteField}}}},
    {{ServiceM9RingTopology},
     36,
     22,
     34,
     {{{0, addressField}, {11, addressField}}},
     {{{"kxM9RingTopSegment", 0, addressField}, {"kxM9RingTopAddr", 11, addressField}}}},
    {{ServiceMstTopology},
     28,
     26,
     26,
     {{{2, addressField}}},
     {{{"kxMstTopAddr", 2, addressField},
       {"kxMstTopChassisType", 22, byteField},
       {"kxMstTopFlag", 25, byteField}}}},
    {{ServiceInterfaceTable},
     1024,
     35,
     26,
     {{{13, addressField, 24}}},
     {{{"ipAdEntAddr", 0, addressField}, {"ipAdEntIfIndex", 11, wordField}}}},
    {{ServiceNetToMediaTable},
     1024,
     39,
     21,
     {{{13, wordIndex, 26}, {15, addressField, 28}}},
     {{{"ipNetToMediaIfIndex", 0, wordField},
       {"ipNetToMediaPhysAddress", 2, macField},
       {"ipNetToMediaNetAddress", 8, addressField}}}},
    {{ServiceAddressTranslationTable},
     1024,
     43,
     19,
     {{{13, wordIndex, 28}, {15, wordIndex, 30}, {17, addressField, 32}}},
     {{{"atIfIndex", 0, wordField}, {"atPhysAddress", 2, macField}, {"atNetAddress", 8, addressField}}}},
};

/// One scalar, at the start of the data area.
struct ScalarForm {
    uint16_t service;
    Operation operation;
    std::string_view object;
    Layout layout;
};

constexpr ScalarForm scalarForms[] = {
    {ServiceStatus, Operation::Get, "sysObjectID", {FieldType::ShortOid, sizeof(tagXLTROID)}},
    {ServiceEcho, Operation::Get, "sysObjectID", {FieldType::ShortOid, sizeof(tagXLTROID)}},
    {ServiceSetName, Operation::Set, "sysName", {FieldType::Text, 80}},
};

void addIndexFields(TemplateBuilder& builder, const TableForm& form) {
    for (const Index& part : form.index)
        if (part.layout.size != 0)
            builder.index(part.layout.type, part.offset, part.layout.size);
    for (const Index& part : form.index)
        if (part.rangeEndOffset != 0)
            builder.rangeEnd(part.layout.type, part.rangeEndOffset, part.layout.size);
}

Bytes build(const TableForm& form) {
    TemplateBuilder builder(form.index[0].rangeEndOffset != 0 ? Operation::RangeWalk : Operation::Walk,
                            form.inputSize);
    builder.rowCount(form.rowCountOffset, sizeof(uint16_t), form.rowSize);
    for (const Column& column : form.columns) {
        const bool first = &column == &form.columns.front();
        if (!column.object.empty())
            builder.object(first ? EntryKind::Indexed : EntryKind::SameRow, findMibObject(column.object)->oid,
                           column.layout.type, column.offset, column.layout.size);
        if (first)
            addIndexFields(builder, form);
    }
    return builder.bytes();
}

/// Each task has templates of its own, since a translator may write into them.
using Templates = std::map<uint16_t, Bytes>;

int iInitSvcTemplate() {
    Templates& templates = taskState<Templates>();
    for (const TableForm& form : tableForms)
        for (const uint16_t service : form.services)
            if (service != 0)
                templates[service] = build(form);
    for (const ScalarForm& form : scalarForms)
        templates[form.service] = TemplateBuilder(form.operation, 0)
                                      .object(EntryKind::Scalar, findMibObject(form.object)->oid,
                                              form.layout.type, 0, form.layout.size)
                                      .bytes();
    return 0;
}

int iFreeSvcTemplate() {
    taskState<Templates>().clear();
    return 0;
}

int iGetServiceTemplate(uint16_t, uint16_t service, ByteSpan& entries, ByteSpan& base) {
    Templates& templates = taskState<Templates>();
    if (!templates.contains(service))
        return -static_cast<int>(XltrResult::NoTemplate);
    entries = base = templates[service];
    return 0;
}

}

void registerPduForms() {
    registerModule({"PDUFORMS",
                    {{"iInitSvcTemplate", &iInitSvcTemplate},
                     {"iFreeSvcTemplate", &iFreeSvcTemplate},
                     {"iGetServiceTemplate", &iGetServiceTemplate}}});
}

}
