// UDP sockets and echo requests, behind an interface with a real and an in-memory network.
#pragma once

#include "platform/bytes.h"
#include "platform/types.h"

#include <functional>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

namespace norvessa::inline platform {

/// An IPv4 address as a number: 127.0.0.1 is 0x7F000001.
using Ipv4 = uint32_t;
constexpr Ipv4 anyAddress = 0;
constexpr Ipv4 loopbackAddress = 0x7F000001;
constexpr Ipv4 broadcastAddress = 0xFFFFFFFF;

/// 127.0.0.0/8, which names this host to itself alone.
constexpr bool isLoopback(Ipv4 address) {
    return address >> 24 == 127;
}

/// Four decimal numbers with dots, nothing else.
std::optional<Ipv4> parseIpv4(std::string_view text);
std::string formatIpv4(Ipv4 address);

struct Endpoint {
    Ipv4 address = anyAddress;
    uint16_t port = 0;
    auto operator<=>(const Endpoint&) const = default;
};

struct Datagram {
    Endpoint from;
    Bytes data;
    unsigned interface = 0; ///< The index of the interface that it came in on; 0 where not known.
};

enum class Routing { Normal, DirectOnly };

/// The link of one of this host's interfaces, as an address that it has names it.
struct OwnLink {
    Ipv4 address = anyAddress;
    Ipv4 mask = broadcastAddress;
    bool broadcasts = false; ///< False for loopback and point-to-point links, where no clients listen.
    unsigned interface = 0;  ///< The interface's index.

    /// Whether `host` is another host's address on this link's network, not the network's own or its
    /// broadcast address.
    bool holdsHost(Ipv4 host) const;
};

/// Never blocks and may broadcast. To sleep on one: waitUntil([&] { return socket.readable(); }, timeout).
class UdpSocket {
public:
    virtual ~UdpSocket() = default;
    virtual std::error_code send(Endpoint to, ByteView data, Routing routing = Routing::Normal) = 0;
    /// Sends from the link's address through its interface and no other, a limited broadcast too. DirectOnly
    /// reaches only the hosts on that link; Normal also those behind its routes, and takes any other host for
    /// one on the link.
    virtual std::error_code sendThrough(const OwnLink& link, Endpoint to, ByteView data,
                                        Routing routing = Routing::DirectOnly) = 0;
    /// Sends bytes that the caller gives up, which a network may then keep without a copy.
    virtual std::error_code sendOwned(Endpoint to, Bytes data) { return send(to, data); }
    virtual std::optional<Datagram> receive() = 0;
    /// Whether receive would give a datagram. Cheap enough for a wait's condition.
    virtual bool readable() = 0;
    virtual Endpoint local() const = 0;
    /// A small number that no other open socket has.
    virtual int number() const = 0;

    /// Called from the scheduler when datagrams have arrived, not again for those still waiting. Must not
    /// wait.
    std::function<void()> onReadable;
};

/// One echo request on its way.
class Echo {
public:
    virtual ~Echo() = default;
    virtual bool answered() = 0;
};

class Network {
public:
    virtual ~Network() = default;
    /// Port 0 takes any free port. Null on failure, with the reason in `error`.
    virtual std::unique_ptr<UdpSocket> open(Endpoint local, std::error_code& error) = 0;
    /// Null when this user may not send echo requests.
    virtual std::unique_ptr<Echo> sendEcho(Ipv4 from, Ipv4 to) = 0;
    /// The local address that datagrams to `peer` would leave from. Sends nothing.
    virtual std::optional<Ipv4> addressTowards(Endpoint peer) = 0;
    /// The link of the interface that has the address; nothing when none has it.
    virtual std::optional<OwnLink> linkOf(Ipv4 address) = 0;
    /// One for each IPv4 address of each interface; an interface's first address first.
    virtual std::vector<OwnLink> links() = 0;
    /// Its name, for a log; the number where it has none.
    virtual std::string interfaceName(unsigned interface) = 0;
    /// A dotted address or a host name.
    virtual std::optional<Ipv4> resolve(const std::string& name) = 0;
    virtual std::string hostName() = 0;
};

std::unique_ptr<Network> makeRealNetwork();
/// The desktop's network.
Network& network();

enum WellKnownPort : uint16_t {
    BootpServerPort = 67,
    BootpClientPort = 68,
    TftpPort = 69,
    SnmpPort = 161,
    SnmpTrapPort = 162
};

/// nmcore.ini [Sockets], which lets the suite run unprivileged and on loopback alone.
struct SocketSettings {
    int portOffset = 0;
    Ipv4 bindAddress = anyAddress;

    static SocketSettings load();
    /// A well-known port moved by the offset; any other port as it is.
    uint16_t port(uint16_t standard) const;
    /// Opens a socket on the bind address and on port(standard), or on any free port for 0.
    std::unique_ptr<UdpSocket> open(uint16_t standard, std::error_code& error) const;
};

}
