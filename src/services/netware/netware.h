// NWNETAPI, NWIPXSPX and IPXQUERY: the bindery, IPX diagnostics and configuration requests.
// They are answered from a Description; nothing is sent on a network.
#pragma once

#include "platform/memory.h"
#include "services/netware/description.h"

#include <set>

namespace norvessa::netware {

/// 0 means none.
using Connection = uint16_t;
/// Begins a walk over objects or properties.
constexpr uint32_t walkStart = UINT32_MAX;
constexpr uint16_t anyObjectType = 0xFFFF;

enum AttachResult : uint8_t { AttachedNow = 0, AlreadyAttached = 248, NoSuchServer = 252 };

struct ObjectInfo {
    std::string name;
    uint16_t type;
    bool hasProperties;
};

struct PropertyInfo {
    std::string name;
    bool hasValue;
};

struct ValueSegment {
    std::array<uint8_t, 128> bytes{};
    bool more = false;
};

/// NWNETAPI. Bindery calls go to the server that was attached last, else to that of the default connection.
class Bindery {
public:
    explicit Bindery(const Description& description);

    Connection defaultConnection() const { return default_; }
    /// Empty for a connection that is not attached.
    std::string fileServerName(Connection connection) const;
    /// With an address, the server there, which must have the name unless that is empty.
    AttachResult attach(std::string_view name, Connection& connection, const tagNETADDR& address = {});
    void detach(Connection connection);

    /// The next object of the type after `lastId`, which moves on to it.
    std::optional<ObjectInfo> nextObject(uint16_t type, uint32_t& lastId) const;
    std::optional<PropertyInfo> nextProperty(const ObjectInfo& object, uint32_t& sequence) const;
    /// Segments are numbered from 1.
    std::optional<ValueSegment> readProperty(const ObjectInfo& object, std::string_view property,
                                             size_t segment) const;

private:
    const FileServer* serverOf(Connection connection) const;
    std::span<const Property> propertiesOf(const ObjectInfo& object) const;

    const Description& description_;
    std::set<Connection> attached_;
    Connection default_ = 0;
    Connection preferred_ = 0;
};

/// NWIPXSPX: a diagnostic connection to one node, which ends with this object.
class Diagnostics {
public:
    static constexpr uint8_t routerComponent = 6;
    static constexpr uint8_t noComponent = 255;
    static constexpr size_t networksPerFetch = 128;

    /// Nothing when no server answers there.
    static std::optional<Diagnostics> begin(const Description& description, const tagNETADDR& target);
    /// The number of the node's component of that type, or noComponent.
    uint8_t findComponent(uint8_t type) const;
    /// At most networksPerFetch networks from index `start` on.
    std::span<const IpxNetwork> knownNetworks(uint8_t component, size_t start) const;

private:
    explicit Diagnostics(const FileServer& server) : server_(&server) {}
    const FileServer* server_;
};

/// IPXQUERY: asks every node of one network at a time for its configuration.
class IpxQuery {
public:
    struct Answers {
        GlobalBlock addresses; ///< tagNETADDR records.
        uint16_t count = 0;
        bool done = false;
    };

    explicit IpxQuery(const Description& description) : description_(description) {}

    /// Fails where there is no IPX network at all.
    [[nodiscard]] bool initialise();
    /// Fails for a network that no server knows and no node is on.
    [[nodiscard]] bool sendRequest(const IpxNetwork& network);
    /// The nodes that answered since the last call.
    Answers collect();
    void end();

private:
    const Description& description_;
    bool ready_ = false;
    std::vector<tagNETADDR> answered_;
};

}
