// One simulated agent.
#include "simnet/device.h"

#include "platform/memory_network.h"
#include "platform/text.h"

namespace norvessa::simnet {
namespace {

template <class T>
T require(std::optional<T> value, std::string_view word) {
    if (!value)
        throw std::invalid_argument("simulated device: cannot understand " + std::string(word));
    return std::move(*value);
}

const MibObject* objectNamed(std::string_view name) {
    return findMibObject(name.substr(0, name.find('.')));
}

}

Oid oidOf(std::string_view name) {
    const MibObject* const object = objectNamed(name);
    if (!object)
        return require(parseOid(name), name);
    return name == object->name
               ? object->oid
               : joinOid(object->oid, require(parseOid(name.substr(object->name.size())), name));
}

void Device::assign(std::string_view word, const Oid& instance) {
    const std::string_view name = word.substr(0, word.find('='));
    const std::string_view text = word.substr(std::min(name.size() + 1, word.size()));
    if (const MibObject* const object = objectNamed(name)) {
        objects[joinOid(oidOf(name), name == object->name ? instance : Oid())] =
            require(parseValue(*object, text), word);
        return;
    }
    const size_t colon = text.find(':');
    const MibObject unnamed{.syntax = require(parseSyntax(text.substr(0, colon)), word)};
    objects[oidOf(name)] = require(parseValue(unnamed, text.substr(colon + 1)), word);
}

Device& Device::set(std::string_view lines) {
    for (const std::string& line : dataLines(lines)) {
        Oid instance{0};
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
    if (auto* const memory = dynamic_cast<MemoryNetwork*>(&network()); memory && address.family == FamilyIp) {
        if (silent)
            memory->echoing.erase(address.ip());
        else
            memory->echoing.insert(address.ip());
    }
}

int32_t Device::read(bool next, std::vector<VarBind>& bindings, int32_t& errorIndex) const {
    for (VarBind& binding : bindings) {
        ++errorIndex;
        const auto found = next ? objects.upper_bound(binding.name) : objects.find(binding.name);
        if (found == objects.end())
            return ErrorNoSuchName;
        binding = {found->first, found->second};
    }
    return ErrorNone;
}

int32_t Device::write(const std::vector<VarBind>& bindings, int32_t& errorIndex) {
    if (onSet)
        return onSet(bindings, errorIndex);
    for (const VarBind& binding : bindings) {
        ++errorIndex;
        if (!objects.contains(binding.name))
            return ErrorNoSuchName;
        if (objects[binding.name].tag != binding.value.tag)
            return ErrorBadValue;
    }
    for (const VarBind& binding : bindings)
        objects[binding.name] = binding.value;
    return ErrorNone;
}

std::optional<SnmpMessage> Device::answer(const SnmpMessage& request) {
    const bool mayWrite = request.community == writeCommunity;
    const bool asks =
        request.type == PduType::Get || request.type == PduType::GetNext || request.type == PduType::Set;
    if (silent_ || (!mayWrite && request.community != readCommunity) || request.version != 0 || !asks)
        return std::nullopt;
    ++requestsSeen;
    if (refresh)
        refresh(*this);
    SnmpMessage response = request;
    response.type = PduType::Response;
    int32_t errorIndex = 0;
    if (errorStatus != ErrorNone)
        response.errorStatus = errorStatus;
    else if (request.type == PduType::Set)
        response.errorStatus = mayWrite ? write(request.bindings, errorIndex) : ErrorNoSuchName;
    else
        response.errorStatus = read(request.type == PduType::GetNext, response.bindings, errorIndex);
    response.errorIndex = response.errorStatus != ErrorNone ? std::max(errorIndex, 1) : 0;
    if (response.errorStatus != ErrorNone)
        response.bindings = request.bindings;
    return !intercept || intercept(request, response) ? std::optional(std::move(response)) : std::nullopt;
}

}
