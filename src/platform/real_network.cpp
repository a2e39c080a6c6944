// The host's UDP and ICMP sockets.
#include "platform/descriptor.h"
#include "platform/sockets.h"

#include <arpa/inet.h>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/ip_icmp.h>
#include <random>

namespace norvessa::inline platform {
namespace {

// Implements the network on non-blocking IPv4 sockets of the host. RealNetwork opens them and
// answers questions about addresses and interfaces. RealSocket sends and receives, and remembers
// from its poller watch whether a read may be worth a system call. Control messages name a
// datagram's interface, inwards with recvmsg and outwards with sendmsg. RealEcho sends one ICMP
// echo request through a RealSocket and sifts what arrives for the matching reply.
constexpr size_t largestDatagram = 65535;
/// Room for the answers to a burst of requests that arrive while another task runs.
constexpr int receiveBufferSize = 1 << 20;

// Has to be called straight after the failing call, before another one changes errno.
std::error_code lastError() {
    return {errno, std::generic_category()};
}

sockaddr_in toSockaddr(Endpoint endpoint) {
    return {.sin_family = AF_INET, .sin_port = htons(endpoint.port), .sin_addr = {htonl(endpoint.address)}};
}

Endpoint toEndpoint(const sockaddr_in& address) {
    return {ntohl(address.sin_addr.s_addr), ntohs(address.sin_port)};
}

// Non-blocking, so that read ends with EAGAIN instead of holding up the other tasks. Close-on-exec
// keeps the socket out of spawned programs.
Descriptor openSocket(int type, int protocol) {
    return Descriptor(::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, protocol));
}

bool bindTo(const Descriptor& socket, Endpoint local) {
    const sockaddr_in address = toSockaddr(local);
    return ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
}

// Asks the host, because a socket bound to port 0 learns its real port only from there.
Endpoint localEndpoint(const Descriptor& socket) {
    sockaddr_in address{};
    socklen_t size = sizeof address;
    ::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&address), &size);
    return toEndpoint(address);
}

/// Each IPv4 address of each interface, in the order in which the host lists them.
std::vector<OwnLink> allLinks() {
    ifaddrs* interfaces = nullptr;
    if (::getifaddrs(&interfaces) != 0)
        return {};
    // An interface may have no address or netmask at all, or one of another family; all of these
    // give nullopt.
    const auto ipv4 = [](const sockaddr* at) {
        return at && at->sa_family == AF_INET
                   ? std::optional(toEndpoint(*reinterpret_cast<const sockaddr_in*>(at)).address)
                   : std::nullopt;
    };
    std::vector<OwnLink> links;
    for (const ifaddrs* at = interfaces; at; at = at->ifa_next)
        if (const auto address = ipv4(at->ifa_addr)) {
            const bool broadcasts = (at->ifa_flags & IFF_BROADCAST) && !(at->ifa_flags & IFF_LOOPBACK);
            // if_nametoindex gives 0 when the interface has gone meanwhile, and sendThrough
            // refuses such a link.
            links.push_back({*address, ipv4(at->ifa_netmask).value_or(broadcastAddress), broadcasts,
                             ::if_nametoindex(at->ifa_name)});
        }
    ::freeifaddrs(interfaces);
    return links;
}

/// A datagram's header for sendmsg and recvmsg, with room for the interface that it leaves or came in by.
struct PacketInfo {
    // Address and data remain the caller's and must outlive the system call; recvmsg writes the
    // sender into address.
    PacketInfo(sockaddr_in& address, iovec data)
        : piece(data), header{.msg_name = &address,
                              .msg_namelen = sizeof address,
                              .msg_iov = &piece,
                              .msg_iovlen = 1,
                              .msg_control = control,
                              .msg_controllen = sizeof control,
                              .msg_flags = 0} {}
    PacketInfo(const PacketInfo&) = delete; // The header points into it.

    iovec piece;
    // Holds exactly one in_pktinfo, and is aligned because the CMSG macros work on cmsghdr
    // structures in place.
    alignas(cmsghdr) uint8_t control[CMSG_SPACE(sizeof(in_pktinfo))]{};
    msghdr header;
};

class RealSocket final : public UdpSocket {
public:
    explicit RealSocket(Descriptor socket)
        : socket_(std::move(socket)), watch_(socket_.get(), [this] {
              // Nothing is read here. The watch is edge-triggered, so the flag has to stand until
              // a read finds the socket empty. The handler captures this, which ties the object to
              // its place in memory.
              signalled_ = true;
              if (onReadable)
                  std::function{onReadable}(); // A copy: it may close this socket.
          }) {}

    std::error_code send(Endpoint to, ByteView data, Routing routing) override {
        const sockaddr_in address = toSockaddr(to);
        // MSG_DONTROUTE reaches only hosts on directly attached networks and uses no gateway.
        const ssize_t sent = ::sendto(socket_.get(), data.data(), data.size(),
                                      routing == Routing::DirectOnly ? MSG_DONTROUTE : 0,
                                      reinterpret_cast<const sockaddr*>(&address), sizeof address);
        return sent < 0 ? lastError() : std::error_code();
    }

    std::error_code sendThrough(const OwnLink& link, Endpoint to, ByteView data, Routing routing) override {
        // Index 0 would leave the choice of interface to the host.
        if (link.interface == 0)
            return std::make_error_code(std::errc::no_such_device);
        sockaddr_in address = toSockaddr(to);
        // The cast is needed because an iovec has no const form; sendmsg only reads through it.
        PacketInfo message(address, {const_cast<uint8_t*>(data.data()), data.size()});
        cmsghdr* const header = CMSG_FIRSTHDR(&message.header);
        header->cmsg_level = IPPROTO_IP;
        header->cmsg_type = IP_PKTINFO;
        header->cmsg_len = CMSG_LEN(sizeof(in_pktinfo));
        // For sending, ipi_ifindex chooses the interface and ipi_spec_dst the source address,
        // while ipi_addr has no effect.
        const in_pktinfo info{.ipi_ifindex = static_cast<int>(link.interface),
                              .ipi_spec_dst = {htonl(link.address)},
                              .ipi_addr = {}};
        // Copied rather than assigned through a cast pointer, as CMSG_DATA promises no suitable
        // alignment.
        std::memcpy(CMSG_DATA(header), &info, sizeof info);
        const int flags = routing == Routing::DirectOnly ? MSG_DONTROUTE : 0;
        return ::sendmsg(socket_.get(), &message.header, flags) < 0 ? lastError() : std::error_code();
    }

    // The datagram that readable fetched ahead goes out first, which keeps the order of arrival.
    std::optional<Datagram> receive() override { return next_ ? std::exchange(next_, {}) : read(); }

    // A signal alone does not prove that a datagram is there, so one is fetched and kept in next_
    // for receive.
    bool readable() override {
        if (!next_ && signalled_)
            next_ = read();
        return next_.has_value();
    }

    Endpoint local() const override { return localEndpoint(socket_); }
    int number() const override { return socket_.get(); }

private:
    std::optional<Datagram> read() {
        uint8_t buffer[largestDatagram];
        sockaddr_in from{};
        PacketInfo message(from, {buffer, sizeof buffer});
        const ssize_t count = ::recvmsg(socket_.get(), &message.header, 0);
        // Only EAGAIN shows that the queue is empty. After a datagram or another error more may be
        // waiting, for which the edge-triggered watch gives no new signal, so the flag stays up.
        signalled_ = count >= 0 || errno != EAGAIN;
        // A count of 0 is an empty datagram, which is delivered like any other.
        if (count < 0)
            return std::nullopt;
        Datagram datagram{toEndpoint(from), Bytes(buffer, buffer + count)};
        // Without packet info the interface keeps its default, as on the echo sockets, which do
        // not ask for it.
        for (cmsghdr* at = CMSG_FIRSTHDR(&message.header); at; at = CMSG_NXTHDR(&message.header, at))
            if (at->cmsg_level == IPPROTO_IP && at->cmsg_type == IP_PKTINFO) {
                in_pktinfo info;
                std::memcpy(&info, CMSG_DATA(at), sizeof info);
                datagram.interface = static_cast<unsigned>(info.ipi_ifindex);
            }
        return datagram;
    }

    Descriptor socket_;
    // Declared after socket_, so that it is built once the descriptor is there and destroyed while
    // it is still open.
    DescriptorWatch watch_;
    std::optional<Datagram> next_;
    bool signalled_ = false; ///< Something may be waiting; while false, readable costs no system call.
};

// The complement of the ones' complement sum of big-endian 16-bit words. The length must be even,
// since a last single byte is not summed; the echo request has 12 bytes.
uint16_t internetChecksum(ByteView bytes) {
    uint32_t sum = 0;
    for (ByteReader reader(bytes); reader.remaining() > 1;)
        sum += reader.u16Be();
    // Adds the carries back in. One fold can carry again: 0x1FFFF becomes 0x10000 and then 1,
    // which gives the checksum 0xFFFE.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

class RealEcho final : public Echo {
public:
    RealEcho(Descriptor socket, bool raw, Ipv4 target)
        : socket_(std::move(socket)), raw_(raw), target_(target) {
        ByteWriter request;
        // Type, code, a checksum of 0, identifier, sequence number 1, and the token as payload.
        // The checksum is computed while its own field is zero and then written at offset 2. The
        // token goes into the payload because the host may replace the identifier on a datagram
        // ICMP socket.
        request.u8(ICMP_ECHO).u8(0).u16(0).u16(static_cast<uint16_t>(token_)).u16Be(1).u32(token_);
        request.seek(2).u16Be(internetChecksum(request.data()));
        socket_.send({target}, request.data(), Routing::Normal);
    }

    // Discards datagrams until one matches, as a raw socket also receives ICMP traffic meant for
    // others. readable has just filled next_, so receive has a value to give. Once true, the
    // result stays true.
    bool answered() override {
        while (!answered_ && socket_.readable())
            answered_ = isOurReply(*socket_.receive());
        return answered_;
    }

private:
    bool isOurReply(const Datagram& datagram) const {
        ByteReader reply(datagram.data);
        // The low four bits of the first byte count the header's 32-bit words: 0x45 gives 5 * 4 =
        // 20 bytes.
        if (raw_) // A raw socket delivers the IP header too.
            reply.seek((reply.u8() & 0x0F) * 4);
        const uint8_t type = reply.u8();
        // The type was the first of the ICMP header's 8 bytes; skipping the other 7 leads to the
        // token.
        reply.skip(sizeof(icmphdr) - 1);
        return type == ICMP_ECHOREPLY && reply.u32() == token_ && reply.ok() &&
               datagram.from.address == target_;
    }

    RealSocket socket_;
    bool raw_;
    Ipv4 target_;
    uint32_t token_ = std::random_device()();
    bool answered_ = false;
};

class RealNetwork final : public Network {
public:
    std::unique_ptr<UdpSocket> open(Endpoint local, std::error_code& error) override {
        Descriptor socket = openSocket(SOCK_DGRAM, 0);
        const int on = 1;
        // Without SO_BROADCAST the host refuses to send to a broadcast address.
        if (!socket || ::setsockopt(socket.get(), SOL_SOCKET, SO_BROADCAST, &on, sizeof on) != 0 ||
            !bindTo(socket, local)) {
            // Taken before the return destroys the socket, which could change errno.
            error = lastError();
            return nullptr;
        }
        ::setsockopt(socket.get(), SOL_SOCKET, SO_RCVBUF, &receiveBufferSize, sizeof receiveBufferSize);
        // Tells which interface each datagram came in on, so that an answer can leave by the same one.
        ::setsockopt(socket.get(), IPPROTO_IP, IP_PKTINFO, &on, sizeof on);
        error.clear();
        return std::make_unique<RealSocket>(std::move(socket));
    }

    std::unique_ptr<Echo> sendEcho(Ipv4 from, Ipv4 to) override {
        // Raw sockets need a privilege that datagram ICMP sockets do without, so they come second.
        // Binding to from fixes the request's source address.
        for (const int type : {SOCK_DGRAM, SOCK_RAW})
            if (Descriptor socket = openSocket(type, IPPROTO_ICMP); socket && bindTo(socket, {from}))
                return std::make_unique<RealEcho>(std::move(socket), type == SOCK_RAW, to);
        return nullptr;
    }

    std::optional<Ipv4> addressTowards(Endpoint peer) override {
        const Descriptor socket = openSocket(SOCK_DGRAM, 0);
        const sockaddr_in address = toSockaddr(peer);
        // Connecting a UDP socket sends nothing; it makes the host choose a route, and with it the
        // local address that is read back.
        if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
            return std::nullopt;
        return localEndpoint(socket).address;
    }

    std::optional<OwnLink> linkOf(Ipv4 address) override {
        const std::vector<OwnLink> links = allLinks();
        const auto found = std::ranges::find(links, address, &OwnLink::address);
        return found == links.end() ? std::nullopt : std::optional(*found);
    }

    std::vector<OwnLink> links() override { return allLinks(); }

    std::string interfaceName(unsigned interface) override {
        char name[IF_NAMESIZE] = {};
        return ::if_indextoname(interface, name) ? name : std::to_string(interface);
    }

    std::optional<Ipv4> resolve(const std::string& name) override {
        if (const auto dotted = parseIpv4(name))
            return dotted;
        const addrinfo wanted{.ai_family = AF_INET, .ai_socktype = SOCK_DGRAM};
        addrinfo* found = nullptr;
        if (::getaddrinfo(name.c_str(), nullptr, &wanted, &found) != 0)
            return std::nullopt;
        // The hints allow only AF_INET, so the cast holds. The first result is taken and the
        // others are ignored.
        const Ipv4 address = toEndpoint(*reinterpret_cast<const sockaddr_in*>(found->ai_addr)).address;
        ::freeaddrinfo(found);
        return address;
    }

    std::string hostName() override {
        // gethostname need not terminate a name that it cuts short, so the last byte is kept from
        // it and stays zero.
        char name[256] = {};
        ::gethostname(name, sizeof name - 1);
        return name;
    }
};

}

std::unique_ptr<Network> makeRealNetwork() {
    return std::make_unique<RealNetwork>();
}

}
