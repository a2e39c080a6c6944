// NWNETAPI: connections to file servers, and their binderies.
#include "platform/text.h"
#include "services/netware/netware.h"

namespace norvessa::netware {
namespace {

/// A server's connection number is its position in the description, counted from 1.
template <class Match>
Connection findServer(const Description& description, Match match) {
    for (size_t index = 0; index < std::min<size_t>(description.servers.size(), UINT16_MAX); ++index)
        if (!description.servers[index].down && match(description.servers[index]))
            return static_cast<Connection>(index + 1);
    return 0;
}

}

Bindery::Bindery(const Description& description)
    : description_(description), default_(findServer(description, std::mem_fn(&FileServer::isDefault))) {
    if (default_ != 0)
        attached_.insert(default_);
}

const FileServer* Bindery::serverOf(Connection connection) const {
    return attached_.contains(connection) ? &description_.servers[connection - 1] : nullptr;
}

std::string Bindery::fileServerName(Connection connection) const {
    return serverOf(connection) ? serverOf(connection)->name : "";
}

AttachResult Bindery::attach(std::string_view name, Connection& connection, const tagNETADDR& address) {
    connection = findServer(description_, [&](const FileServer& server) {
        const bool named = equalsNoCase(server.name, name);
        return address.empty() ? named : server.address == address && (named || name.empty());
    });
    if (connection == 0)
        return NoSuchServer;
    preferred_ = connection;
    return attached_.insert(connection).second ? AttachedNow : AlreadyAttached;
}

void Bindery::detach(Connection connection) {
    attached_.erase(connection);
    if (preferred_ == connection)
        preferred_ = 0;
}

std::optional<ObjectInfo> Bindery::nextObject(uint16_t type, uint32_t& lastId) const {
    const FileServer* const server = serverOf(preferred_ ? preferred_ : default_);
    for (uint32_t id = lastId + 1; server && id < server->objects.size(); ++id) {
        if (const BinderyObject& object = server->objects[id]; type == anyObjectType || object.type == type) {
            lastId = id;
            return ObjectInfo{object.name, object.type, !object.properties.empty()};
        }
    }
    return std::nullopt;
}

std::span<const Property> Bindery::propertiesOf(const ObjectInfo& object) const {
    const FileServer* const server = serverOf(preferred_ ? preferred_ : default_);
    if (!server)
        return {};
    const auto found = server->idByTypeAndName.find({object.type, toUpper(object.name)});
    if (found == server->idByTypeAndName.end())
        return {};
    return server->objects[found->second].properties;
}

std::optional<PropertyInfo> Bindery::nextProperty(const ObjectInfo& object, uint32_t& sequence) const {
    const auto properties = propertiesOf(object);
    if (sequence + 1 >= properties.size())
        return std::nullopt;
    const Property& property = properties[++sequence];
    return PropertyInfo{property.name, !property.value.empty()};
}

std::optional<ValueSegment> Bindery::readProperty(const ObjectInfo& object, std::string_view property,
                                                  size_t segment) const {
    ValueSegment result;
    const size_t start = (segment - 1) * result.bytes.size();
    for (const Property& each : propertiesOf(object)) {
        if (!equalsNoCase(each.name, property) || start >= each.value.size())
            continue;
        const ByteView rest = ByteView(each.value).subspan(start);
        std::copy_n(rest.begin(), std::min(rest.size(), result.bytes.size()), result.bytes.begin());
        result.more = rest.size() > result.bytes.size();
        return result;
    }
    return std::nullopt;
}

}
