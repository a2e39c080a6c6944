// From a request block to an SNMP message.
#include "translator/instances.h"
#include "translator/request.h"
#include "translator/values.h"

namespace norvessa::xltr {
namespace {

// Turns the template, input and values of a request into an SnmpMessage. buildMessage sets the
// header and makes one binding per object through buildBinding, which gets the row from
// buildInstance and, for Set and Trap, the value. One instance is handed from object to object, so
// their order in the template matters. Later steps of a walk use the same path with firstStep
// false, which skips the range checks.
constexpr size_t longestInstance = 80;

/// The instance just before this one, so that GetNext returns the first row of a range.
void stepBack(Oid& instance) {
    // The old value is compared, so a last part of 0 is dropped instead of wrapping: 3.5 becomes
    // 3.4, and 3.0 becomes 3. Both sort before the original.
    if (!instance.empty() && instance.back()-- == 0)
        instance.pop_back();
}

}

XltrResult Request::buildInstance(const Object& object, bool firstStep, Oid& instance) const {
    // The instance of the previous object stands, including a step back made for a range, so all
    // columns of a row start at the same place.
    if (object.entry.kind == EntryKind::SameRow)
        return XltrResult::Success;
    if (object.entry.kind == EntryKind::Scalar) {
        instance = {0};
        return XltrResult::Success;
    }
    instance.clear();
    for (const Entry& entry : object.index) {
        // An inline request carries its first index in the form itself; otherwise the parts come
        // from the input.
        if (isInline() && firstStep) {
            const auto given = form.oidOf(entry);
            if (!given)
                return XltrResult::OutOfBounds;
            instance = joinOid(std::move(instance), *given);
        } else if (const XltrResult result = appendIndex(entry, input, form.operation, instance);
                   failed(result)) {
            return result;
        }
    }
    return instance.size() <= longestInstance ? XltrResult::Success : XltrResult::OutOfBounds;
}

XltrResult Request::buildBinding(const Object& object, bool firstStep, Oid& instance,
                                 VarBind& binding) const {
    const bool startsRange = firstStep && form.isRange() && object.entry.kind == EntryKind::Indexed;
    if (const XltrResult result = startsRange ? testRange(form, object, input) : XltrResult::Success;
        failed(result))
        return result;
    if (const XltrResult result = buildInstance(object, firstStep, instance); failed(result))
        return result;
    // Follows buildInstance, so the length limit applies to the instance as the caller gave it.
    if (startsRange)
        stepBack(instance);
    const auto oid = form.oidOf(object.entry);
    // The sum is tested before the two parts are joined. For a SameRow object this is the sole
    // check of length.
    if (!oid || oid->size() + instance.size() > longestOid)
        return XltrResult::OutOfBounds;
    binding.name = joinOid(*oid, instance);
    if (form.operation == Operation::Set || form.operation == Operation::Trap) {
        // A Set or Trap without a value area fails here like one whose field gives no value.
        const auto value = values ? valueOfField(object, *values, header().target.family) : std::nullopt;
        if (!value)
            return XltrResult::BindingFailed;
        binding.value = *value;
    }
    return !firstStep || isEncodable(binding) ? XltrResult::Success : XltrResult::BindingFailed;
}

XltrResult Request::describeTrap(SnmpMessage& message) const {
    const Locked block(header().valueBlock);
    ByteReader reader(block.bytes());
    // The reads must follow the block's layout: the fixed header, then the enterprise id. A block
    // that is too short shows up in the one test of reader.ok() at the end.
    const auto trap = reader.record<tagXLTRTRAPHDR>();
    message.type = PduType::Trap;
    message.community = trap.community.view();
    message.enterprise = readShortOid(reader);
    message.agentAddress = trap.agent.ip();
    message.genericTrap = static_cast<int32_t>(trap.generic);
    message.specificTrap = static_cast<int32_t>(trap.specific);
    message.timeStamp = trap.timeStamp;
    return reader.ok() ? XltrResult::Success : XltrResult::NoPdu;
}

XltrResult Request::buildMessage(bool firstStep, SnmpMessage& message) {
    // A caller may use more of the header for its community than the 26 bytes that the suite reserves.
    message.community = ByteReader(block_.bytes(), offsetof(tagHPD, community))
                            .text(header().dataOffset() - offsetof(tagHPD, community));
    message.type = form.operation == Operation::Get   ? PduType::Get
                   : form.operation == Operation::Set ? PduType::Set
                                                      : PduType::GetNext;
    // Runs after the lines above, because for a trap it replaces the community and type they have
    // set.
    if (const XltrResult result =
            form.operation == Operation::Trap ? describeTrap(message) : XltrResult::Success;
        failed(result))
        return result;
    Oid instance;
    for (const Object& object : form.objects) {
        // With a count of 2, a third object ends in BindingFailed here, while a single object
        // passes the loop and ends in EncodingFailed below.
        if (message.bindings.size() == form.bindingCount)
            return XltrResult::BindingFailed;
        if (const XltrResult result =
                buildBinding(object, firstStep, instance, message.bindings.emplace_back());
            failed(result))
            return result;
    }
    // Tested after the loop, so an error in an object's own binding is reported first.
    if (form.strayEntry)
        return XltrResult::NotAnObjectEntry;
    return message.bindings.size() == form.bindingCount ? XltrResult::Success : XltrResult::EncodingFailed;
}

}
