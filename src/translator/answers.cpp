// The answers to a GetRequest and to a single GetNextRequest.
#include "translator/answers.h"

#include "translator/values.h"

namespace norvessa::xltr {
namespace {

// Checks the bindings of an answer and writes them into the request block. storeGetAnswer knows
// the expected types and names from the template, and stores a value once its tag and its name
// have passed. storeSelfDescribing takes what comes, and rewrites the template entries to tell the
// caller the name, type, place and size of each value. inColumn is the looser test of a name,
// which accepts whatever instance follows the column.
constexpr size_t spareRoom = 100;
constexpr size_t longestDescribedValue = 1439;

XltrResult checkName(const Oid& name, const Oid& object, const Oid& instance) {
    if (name.size() < object.size())
        return XltrResult::NameTooShort;
    // Lengths are compared before contents, so a name with the wrong number of instance parts is a
    // WrongInstance even if it belongs to another object.
    if (name.size() - object.size() != instance.size())
        return XltrResult::WrongInstance;
    if (!startsWith(name, object))
        return XltrResult::WrongObject;
    return name == joinOid(object, instance) ? XltrResult::Success : XltrResult::WrongInstance;
}

/// Appends the value and has the entry describe it. A tag of no known type leaves both alone.
XltrResult describeValue(const SnmpValue& value, tagSVCENTRY& entry, ByteWriter& out) {
    constexpr std::pair<SnmpTag, FieldType> types[] = {
        {SnmpTag::Integer, FieldType::Integer},    {SnmpTag::Counter, FieldType::Counter},
        {SnmpTag::Gauge, FieldType::Gauge},        {SnmpTag::TimeTicks, FieldType::TimeTicks},
        {SnmpTag::ObjectId, FieldType::ShortOid},  {SnmpTag::IpAddress, FieldType::Address},
        {SnmpTag::OctetString, FieldType::Octets}, {SnmpTag::Opaque, FieldType::Opaque}};
    const auto type = std::ranges::find(types, value.tag, &std::pair<SnmpTag, FieldType>::first);
    if (type == std::end(types))
        return XltrResult::Success;
    if (value.bytes.size() > longestDescribedValue)
        return XltrResult::ValueCut;
    if (value.isNumber() && !value.fitsItsTag())
        return XltrResult::IntegerTooLarge;
    entry.type = type->second;
    entry.offset = static_cast<uint16_t>(out.position());
    // Stands for numbers and object ids; the other two branches replace it.
    entry.size = sizeof(uint32_t);
    if (value.isNumber()) {
        out.u32(static_cast<uint32_t>(value.number));
    } else if (value.tag == SnmpTag::ObjectId) {
        writeShortOid(out, value.oid);
    } else if (value.tag == SnmpTag::IpAddress) {
        Bytes padded = value.bytes;
        // The address takes the full room of a tagNETADDR whatever its family, while the entry's
        // size keeps the true length, 4 for IP.
        padded.resize(sizeof(tagNETADDR) - 1);
        out.u8(value.bytes.size() == sizeof(Ipv4) ? FamilyIp : FamilyIpx).bytes(padded);
        entry.size = static_cast<uint16_t>(value.bytes.size());
    } else {
        // The size covers the length word and the closing zero too: a string of 5 bytes gives 2 +
        // 5 + 1 = 8.
        out.u16(value.bytes.size()).bytes(value.bytes).u8(0);
        entry.size = static_cast<uint16_t>(out.position() - entry.offset);
    }
    return XltrResult::Success;
}

}

bool inColumn(const ServiceTemplate& form, const Object& object, const VarBind& binding,
              std::span<const uint32_t>& instance) {
    const auto column = form.oidOf(object.entry);
    if (!column || !startsWith(binding.name, *column))
        return false;
    // A view into the binding's name, so it must not outlive the binding. It is empty when the
    // name is the column itself, and left alone when the answer is false.
    instance = std::span(binding.name).subspan(column->size());
    return true;
}

XltrResult storeGetAnswer(Request& request, const std::vector<VarBind>& bindings) {
    // Kept across the loop, because buildInstance leaves it unchanged for a SameRow object, which
    // thus shares the instance of the object before it.
    Oid instance;
    for (size_t i = 0; i < bindings.size(); ++i) {
        const Object& object = request.form.objects[i];
        const auto oid = request.form.oidOf(object.entry);
        XltrResult result = oid ? request.buildInstance(object, true, instance) : XltrResult::OutOfBounds;
        if (!failed(result))
            result = checkTag(object.entry.type, bindings[i].value.tag);
        if (!failed(result))
            result = checkName(bindings[i].name, *oid, instance);
        if (!failed(result))
            result = storeValue(object, bindings[i].value, *request.values);
        // Values stored by earlier rounds stay in the value area.
        if (failed(result))
            return result;
    }
    return XltrResult::Success;
}

XltrResult storeSelfDescribing(Request& request, const std::vector<VarBind>& bindings) {
    // The names go one after another from where the first entry's name lay, so that offset has to
    // be read before the loop overwrites it.
    ByteWriter names(request.dataArea, request.form.objects.front().entry.oidOffset);
    ByteWriter values;
    XltrResult result = XltrResult::Success;
    for (size_t i = 0; i < bindings.size() && !failed(result); ++i) {
        Entry& entry = request.form.objects[i].entry;
        entry.oidOffset = static_cast<uint16_t>(names.position());
        writeShortOid(names, bindings[i].name);
        result = names.ok() ? describeValue(bindings[i].value, entry, values) : XltrResult::OutOfBounds;
        // Also done after a failure, since the entry's name offset has already changed.
        request.form.writeBack(entry);
    }
    // The new block is made before the old one is freed, so when memory runs out the header still
    // holds a valid handle. After a failed binding the swap still happens, and the caller gets the
    // values described up to then.
    GlobalBlock block = GlobalBlock::copyOf(values.zeros(spareRoom).data());
    if (!block)
        return XltrResult::NoMemory;
    globalFree(request.header().valueBlock);
    request.header().valueBlock = block.release();
    return result;
}

}
