// One simulated agent.
#include "simnet/device.h"

#include "platform/memory_network.h"
#include "platform/text.h"

#include <array>
#include <span>

namespace norvessa::simnet {
namespace {

// Keeps one agent's objects in a map ordered by identifier and answers SNMP requests from it. Text
// enters through set, which hands single words to assign, where the MIB data or a syntax in the
// word decides how the value is parsed. Requests enter through answer, which first checks silence,
// community, version and type, then calls read or write unless an error status is forced. Text
// that cannot be understood throws through require, whereas a request that fails gets an error
// status or no answer.
template <class T>
T require(std::optional<T> value, std::string_view word) {
    if (!value)
        throw std::invalid_argument("simulated device: cannot understand " + std::string(word));
    return std::move(*value);
}

const MibObject* objectNamed(std::string_view name) {
    // Only the part before the first dot is looked up: "ifDescr.1" finds ifDescr, and "1.3.6"
    // looks for "1" and so counts as a dotted identifier.
    return findMibObject(name.substr(0, name.find('.')));
}

}

Oid oidOf(std::string_view name) {
    const MibObject* const object = objectNamed(name);
    if (!object)
        return require(parseOid(name), name);
    // A bare name gives the object without an instance. For "ifDescr.1" the rest, ".1", is parsed
    // and appended.
    return name == object->name
               ? object->oid
               : joinOid(object->oid, require(parseOid(name.substr(object->name.size())), name));
}

bool mayReplace(const SnmpValue& old, const SnmpValue& value) {
    return value.tag == old.tag && (!value.isNumber() || value.fitsItsTag());
}

void Device::assign(std::string_view word, const Oid& instance) {
    const std::string_view name = word.substr(0, word.find('='));
    // Without a '=' the name is the whole word, and the minimum keeps substr inside it: "sysName"
    // has 7 characters, so the text starts at 7 and is empty.
    const std::string_view text = word.substr(std::min(name.size() + 1, word.size()));
    if (const MibObject* const object = objectNamed(name)) {
        // The line's instance applies to a bare name only. After "@7", ifDescr=eth0 sets
        // ifDescr.7, but ifDescr.1=eth0 still sets ifDescr.1.
        objects[joinOid(oidOf(name), name == object->name ? instance : Oid())] =
            require(parseValue(*object, text), word);
        return;
    }
    // The first colon separates syntax and value, so the value itself may contain colons.
    const size_t colon = text.find(':');
    const MibObject unnamed{.syntax = require(parseSyntax(text.substr(0, colon)), word)};
    objects[oidOf(name)] = require(parseValue(unnamed, text.substr(colon + 1)), word);
}

Device& Device::set(std::string_view lines) {
    for (const std::string& line : dataLines(lines)) {
        Oid instance{0};
        // Words take effect one by one, so those before a wrong word stay set when it throws.
        for (const std::string& word : splitCommandLine(line)) {
            if (word.starts_with('@'))
                instance = require(parseOid(word.substr(1)), word);
            else
                assign(word, instance);
        }
    }
    return *this;
}

void Device::remove(std::string_view name) {
    std::erase_if(objects,
                  [prefix = oidOf(name)](const auto& object) { return startsWith(object.first, prefix); });
}

void Device::setSilent(bool silent) {
    silent_ = silent;
    // On another kind of network the cast gives null, and only the flag changes.
    if (auto* const memory = dynamic_cast<MemoryNetwork*>(&network()); memory && address.family == FamilyIp) {
        if (silent)
            memory->echoing.erase(address.ip());
        else
            memory->echoing.insert(address.ip());
    }
}

int32_t Device::read(bool next, std::vector<VarBind>& bindings, int32_t& errorIndex) const {
    // The objects found are taken only once every name has one, so that a failure changes nothing.
    using Found = std::map<Oid, SnmpValue>::const_iterator;
    constexpr size_t usualCount = 8;
    // Up to eight bindings use this array; only a longer request allocates.
    std::array<Found, usualCount> few;
    std::vector<Found> many(bindings.size() > usualCount ? bindings.size() : 0);
    const std::span<Found> found = many.empty() ? std::span(few).first(bindings.size()) : std::span(many);
    for (size_t i = 0; i < bindings.size(); ++i) {
        // Counting before the lookup makes the index start at 1: if the third name fails, it is 3.
        ++errorIndex;
        // GETNEXT takes the first object after the name, which need not exist itself. Past the
        // last object there is none, which ends a walk with ErrorNoSuchName.
        found[i] = next ? objects.upper_bound(bindings[i].name) : objects.find(bindings[i].name);
        if (found[i] == objects.end())
            return ErrorNoSuchName;
    }
    for (size_t i = 0; i < bindings.size(); ++i) {
        bindings[i].name = found[i]->first; // Assigned, so that the vectors' room is used again.
        bindings[i].value = found[i]->second;
    }
    return ErrorNone;
}

int32_t Device::write(const std::vector<VarBind>& bindings, int32_t& errorIndex) {
    if (onSet)
        return onSet(bindings, errorIndex);
    for (const VarBind& binding : bindings) {
        ++errorIndex;
        // Must come before the subscript below, which would create a missing object.
        if (!objects.contains(binding.name))
            return ErrorNoSuchName;
        if (!mayReplace(objects[binding.name], binding.value))
            return ErrorBadValue;
    }
    // Stores only after the loop above has accepted the whole request, so a refused SET changes
    // nothing.
    for (const VarBind& binding : bindings)
        objects[binding.name] = binding.value;
    return ErrorNone;
}

std::optional<SnmpMessage> Device::answer(SnmpMessage&& request) {
    const bool mayWrite = request.community == writeCommunity;
    const bool asks =
        request.type == PduType::Get || request.type == PduType::GetNext || request.type == PduType::Set;
    // The write community may read as well. Version 0 is SNMPv1.
    if (silent_ || (!mayWrite && request.community != readCommunity) || request.version != 0 || !asks)
        return std::nullopt;
    ++requestsSeen;
    if (refresh)
        refresh(*this);
    // Only an intercept sees the request beside its answer; otherwise the request becomes the answer.
    const std::optional<SnmpMessage> asked = intercept ? std::optional(request) : std::nullopt;
    // Saved because the type is overwritten with Response before it decides between read and
    // write.
    const PduType type = request.type;
    SnmpMessage response = std::move(request);
    response.type = PduType::Response;
    int32_t errorIndex = 0;
    // A forced error, like a SET with the read community, leaves errorIndex at 0, which is raised
    // to 1 below.
    if (errorStatus != ErrorNone)
        response.errorStatus = errorStatus;
    else if (type == PduType::Set)
        response.errorStatus = mayWrite ? write(response.bindings, errorIndex) : ErrorNoSuchName;
    else
        response.errorStatus = read(type == PduType::GetNext, response.bindings, errorIndex);
    // A failed read or any SET leaves the request's bindings in the answer.
    response.errorIndex = response.errorStatus != ErrorNone ? std::max(errorIndex, 1) : 0;
    return !intercept || intercept(*asked, response) ? std::optional(std::move(response)) : std::nullopt;
}

}
