// From a received trap to a trap record.
#include "translator/traps.h"

#include "platform/clock.h"
#include "translator/answers.h"
#include "translator/instances.h"
#include "translator/values.h"

namespace norvessa::xltr {
namespace {

// The snmp group of MIB-II. Generic traps are matched against it in place of the enterprise that
// they carry.
const Oid genericTrapsOid{1, 3, 6, 1, 2, 1, 11};
constexpr uint16_t trapRecordService = 0x1140;

// The first item with the number decides. If it lacks a template or flags, the result is the same
// empty item as for no match, and later items with that number are not considered.
tagTRAPITEM findInGroup(const tagTRAPGROUP& group, int32_t number) {
    const Locked block(group.items);
    const auto items = block.asArray<tagTRAPITEM>();
    // The count in the group is capped by what the block holds, so a count that is too large does
    // not lead past its end.
    for (const tagTRAPITEM& item : items.first(std::min<size_t>(items.size(), group.itemCount)))
        if (item.number == number)
            return item.serviceTemplate != 0 && item.flags != 0 ? item : tagTRAPITEM{};
    return {};
}

/// Only the last group whose enterprise fits is searched.
tagTRAPITEM findItem(const SnmpMessage& trap, ByteView table) {
    const bool specific = trap.genericTrap == enterpriseSpecificTrap;
    // The table is a u16 count followed by the group records. The decrement in the condition makes
    // a count of 3 visit 2, 1 and 0, so later groups take precedence over earlier ones.
    for (size_t i = ByteReader(table).u16(); i-- > 0;) {
        const auto group =
            ByteReader(table, sizeof(uint16_t) + i * sizeof(tagTRAPGROUP)).record<tagTRAPGROUP>();
        const Locked enterprise(group.enterprise);
        ByteReader reader(enterprise.bytes());
        // The return ends the search even when the group lacks the number, so a broad enterprise
        // late in the table hides narrower ones before it. A prefix that cannot be read skips its
        // group.
        if (const Oid prefix = readShortOid(reader);
            reader.ok() && startsWith(specific ? trap.enterprise : genericTrapsOid, prefix))
            return findInGroup(group, specific ? trap.specificTrap : trap.genericTrap);
    }
    return {};
}

Bytes describe(const SnmpMessage& trap, const tagNETADDR& sender) {
    // The first member is the length of header and enterprise together. The enterprise takes a u16
    // count and a u16 for each sub-identifier: 1.3.6.1.4.1.9 has seven, so it adds 16 bytes. An
    // IPX sender's own address is used, since the agent address in a trap is an IP address.
    tagXLTRTRAPHDR header{
        static_cast<uint16_t>(sizeof header + (trap.enterprise.size() + 1) * sizeof(uint16_t)),
        sender.family == FamilyIpx ? sender
        : trap.agentAddress        ? tagNETADDR::fromIp(*trap.agentAddress)
                                   : tagNETADDR{},
        static_cast<uint32_t>(trap.genericTrap), static_cast<uint32_t>(trap.specificTrap), calendarTime()};
    header.community = trap.community;
    ByteWriter writer;
    writeShortOid(writer.record(header), trap.enterprise);
    return writer.take();
}

XltrResult storeBinding(ServiceTemplate& form, Object& object, const VarBind& binding, ByteSpan input,
                        ByteSpan values, AddrFamily side) {
    std::span<const uint32_t> instance;
    // A name outside the column is told apart by length: against a column of 10 sub-identifiers, a
    // name of 8 gives NameTooShort and one of 12 gives WrongObject.
    if (!inColumn(form, object, binding, instance))
        return binding.name.size() < form.oidOf(object.entry).value_or(Oid()).size()
                   ? XltrResult::NameTooShort
                   : XltrResult::WrongObject;
    XltrResult result = storeInstance(form, object, instance, input, side);
    if (!failed(result))
        result = checkTag(object.entry.type, binding.value.tag);
    // checkTag lets CountedImplied through as an octet string, so it has to be refused here. The
    // instance has been stored by then.
    if (!failed(result))
        result = object.entry.type == FieldType::CountedImplied ? XltrResult::UnusableType
                                                                : storeValue(object, binding.value, values);
    return result;
}

XltrResult storeBindings(ServiceTemplate& form, const SnmpMessage& trap, ByteSpan input, ByteSpan values,
                         AddrFamily side) {
    // Bindings pair with the template's objects by position. Fewer bindings than objects is a
    // success; one too many fails after the earlier ones have been stored.
    for (size_t i = 0; i < trap.bindings.size(); ++i) {
        if (i == form.objects.size())
            return XltrResult::NotAnObjectEntry;
        if (const XltrResult result =
                storeBinding(form, form.objects[i], trap.bindings[i], input, values, side);
            failed(result))
            return result;
    }
    return XltrResult::Success;
}

// Adds up sizes without looking at offsets, so the total covers the value area when the fields lie
// end to end from its start.
size_t valuesSize(const ServiceTemplate& form) {
    size_t size = 0;
    for (const Object& object : form.objects)
        size += object.entry.size + (object.length ? object.length->size : 0);
    return size;
}

}

GlobalBlock buildTrapRecord(const SnmpMessage& trap, const tagNETADDR& sender, ByteView trapTable,
                            HWND client) {
    const tagTRAPITEM item = findItem(trap, trapTable);
    const Locked templateBlock(item.serviceTemplate);
    ServiceTemplate form;
    // No matching item is a success without values; a template handle that cannot be locked is
    // LockFailed. Neither stops the record, which carries the outcome in its result member.
    XltrResult result = templateBlock               ? form.read(templateBlock.bytes(), templateBlock.bytes())
                        : item.serviceTemplate != 0 ? XltrResult::LockFailed
                                                    : XltrResult::Success;
    // Only enterprise-specific traps have their bindings unpacked. For a generic trap the data is
    // the description alone.
    const bool hasValues = templateBlock && !failed(result) && trap.genericTrap == enterpriseSpecificTrap;
    const Bytes description = describe(trap, sender);
    // The header keeps this size in 16 bits, hence the limit of 65535.
    const size_t dataSize =
        std::min<size_t>(description.size() + (hasValues ? valuesSize(form) : 0), UINT16_MAX);

    // The record holds the header area, the input area, the description and then the values.
    // Without a template that was read, the input size is the form's initial one.
    GlobalBlock record = GlobalBlock::allocate(recordFormDataOffset + form.inputSize + dataSize);
    if (!record)
        return record;
    const Locked block = record.lock();
    const ByteSpan input = block.bytes().subspan(recordFormDataOffset, form.inputSize);
    const ByteSpan data = block.bytes().last(dataSize);
    ByteWriter(data).bytes(description);
    // The result can be overwritten without losing a failure, because hasValues requires that
    // reading the template did not fail. The header is filled in afterwards, when the final result
    // is known.
    if (hasValues)
        result = storeBindings(form, trap, input, data.subspan(description.size()),
                               sender.family == FamilyIpx ? FamilyIpx : FamilyIp);
    *block.as<tagHPD>() = {.marker = recordFormMarker,
                           .replyWindow = client,
                           .service = trapRecordService,
                           .ownTemplate = item.serviceTemplate,
                           .objects = item.flags,
                           .ready = 0,
                           .transport = {},
                           .result = result,
                           .dataSize = static_cast<uint16_t>(dataSize),
                           .inputSize = form.inputSize};
    return record;
}

}
