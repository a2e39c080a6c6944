// The BOOTP server.
#include "bootcfg/server/bootp.h"

#include "bootcfg/server/confinement.h"
#include "bootcfg/server/servable.h"
#include "bootcfg/server/vendor_area.h"
#include "platform/files.h"
#include "platform/text.h"
#include "services/core/own_address.h"

namespace norvessa::bootcfg {
namespace {

bool namesFile(const BootpMessage& message) {
    return !message.file.empty() && message.file.view() != "sunboot14";
}

/// The table is the operator's, so its host paths stand as written, wherever they lead.
std::string defaultPath(const HostEntry& entry) {
    const std::string name = entry.bootFile.value_or(entry.name + ".CFG");
    return entry.homeDirectory && !name.starts_with('/') ? pathOfName(name, *entry.homeDirectory, {}) : name;
}

std::string notFound(std::string_view path) {
    return fmt::format("requested file not found: \"{}\"", path);
}

std::string describeReply(const BootpMessage& message, const HostEntry* entry) {
    if (!entry)
        return fmt::format("Forwarded to {}(), file {}", formatIpv4(message.yiaddr.get()),
                           message.file.view());
    std::string line = fmt::format("Replied to {}({}), file {}", formatIpv4(entry->address.value_or(0)),
                                   entry->name, message.file.view());
    for (const auto& [label, text] : {std::pair{", agent V", entry->agentVersion},
                                      {", firmware ", entry->firmwareVersion},
                                      {", device ", entry->deviceType}})
        if (text)
            line += label + *text;
    return line;
}

}

bool BootpServer::BOOTP_CONN(const std::string& tablePath) {
    server_.udp.bootp = server_.udp.UDP_OPEN(BootpServerPort);
    if (!server_.udp.bootp)
        return false;
    server_.showActivity("Reading BOOTPTAB ...");
    server_.table.readtab(tablePath, log_);
    server_.showActivity("");
    return true;
}

void BootpServer::BOOTP_LSTN() {
    if (!server_.udp.bootp || !server_.udp.bootp->readable())
        return;
    const Datagram datagram = *server_.udp.bootp->receive();
    log_.trace(tracePackets, "boop_lstn: Read from in_a.fhost = {:x}", datagram.from.address);
    if (log_.verbose > Summary)
        server_.showActivity("BOOTP Operating .....");
    PARSE(datagram.data, datagram.interface);
    server_.showActivity("");
}

/// A shorter message is read as if zeros filled it out, as clients that leave out the vendor area mean it.
void BootpServer::PARSE(ByteView datagram, unsigned interface) {
    if (datagram.size() < offsetof(BootpMessage, vend))
        return log_.breport(fmt::format("dropped a datagram of only {} bytes", datagram.size()),
                            Informational);
    Bytes filled = toBytes(datagram.first(std::min(datagram.size(), sizeof(BootpMessage))));
    filled.resize(sizeof(BootpMessage));
    auto message = ByteReader(filled).record<BootpMessage>();
    if (message.op == BootRequest) {
        request(message, interface);
    } else if (message.op == BootReply) {
        log_.breport("processing boot reply", Debug);
        relay(message);
    }
}

/// Only a relay may pass a reply on, and only onto the link of its address that the other server answered;
/// otherwise anyone could have every client of a network, or any host, hear an address, a server and a boot
/// file of their choosing.
void BootpServer::relay(BootpMessage& message) {
    const Ipv4 gateway = message.giaddr.get();
    const auto link = network().linkOf(gateway);
    if (!link)
        return log_.breport(
            fmt::format("dropped a boot reply for gateway {}, which is no address of this host",
                        formatIpv4(gateway)),
            Debug);
    if (!link->broadcasts)
        return log_.breport(fmt::format("dropped a boot reply for gateway {}, whose link has no clients",
                                        formatIpv4(gateway)),
                            Debug);
    sendreply(message, nullptr, {*link, clientOnLink(message, *link)});
}

/// The client when it names itself as a host of the relay's network, else every client on the link.
Endpoint BootpServer::clientOnLink(const BootpMessage& message, const OwnLink& link) {
    const uint16_t port = server_.udp.settings.port(BootpClientPort);
    const Ipv4 client = message.ciaddr.get();
    if (!client)
        return {broadcastAddress, port};
    if (link.holdsHost(client) && !network().linkOf(client)) {
        log_.breport("Replying to IP " + formatIpv4(client), Debug);
        return {client, port};
    }
    log_.breport(fmt::format("client {} is not on the network of {}, so the reply is broadcast there",
                             formatIpv4(client), formatIpv4(link.address)),
                 Debug);
    return {broadcastAddress, port};
}

void BootpServer::request(BootpMessage& message, unsigned interface) {
    message.op = BootReply;
    const HostEntry* const entry = identify(message);
    if (!entry)
        return;
    log_.breport(fmt::format("found {} {}", formatIpv4(entry->address.value_or(0)), entry->name), Debug);
    const auto path = namesFile(message) ? requestedPath(message, *entry) : defaultPath(*entry);
    if (!path)
        return;
    const auto size = servableSize(server_.szTftpRoot, *path);
    if (!size && namesFile(message))
        return refuse(message, entry, notFound(*path));
    if (size && path->size() >= sizeof message.file)
        return refuse(message, entry, fmt::format("path too long for a reply: \"{}\"", *path));
    if (size)
        log_.breport("Found " + *path, Debug);
    else
        log_.breport(fmt::format("file \"{}\" not found, sending NULL", *path));
    message.file = size ? *path : "";
    message.vend = dovend_rfc1048(*entry, size.value_or(0));
    const auto route = destination(message, interface);
    if (!route)
        return;
    log_.breport("sending RFC1048-style reply", Debug);
    sendreply(message, entry, *route);
}

const HostEntry* BootpServer::identify(BootpMessage& message) {
    if (const Ipv4 address = message.ciaddr.get()) {
        log_.breport("request from IP addr " + formatIpv4(address), Debug);
        const HostEntry* const entry = server_.table.findByAddress(address);
        if (!entry)
            refuse(message, nullptr, fmt::format("IP address {} not found", formatIpv4(address)));
        return entry;
    }
    if (!maphaddrlen(message.htype)) {
        log_.breport(fmt::format("dropped a request of unknown hardware type {}", message.htype));
        return nullptr;
    }
    const std::string hardware = hardwareText(message.htype, message.chaddr);
    log_.breport("request from hardware address " + hardware, Informational);
    const HostEntry* const entry = server_.table.findByHardware(message.htype, message.chaddr);
    if (entry)
        message.yiaddr = entry->address.value_or(0);
    else
        refuse(message, nullptr, "hardware type and(or) address not found: " + hardware);
    return entry;
}

/// A file outside the client's folders counts as missing, so that the answer tells nothing about it.
std::optional<std::string> BootpServer::requestedPath(const BootpMessage& message, const HostEntry& entry) {
    const std::string name = message.file.str();
    const std::string_view root = server_.szTftpRoot;
    if (!entry.homeDirectory && !namesItself(name, {root})) {
        refuse(message, &entry, fmt::format("requested file \"{}\" not found: hd unspecified", name),
               Informational);
        return std::nullopt;
    }
    const std::string folder = entry.homeDirectory.value_or("");
    const std::string path = entry.homeDirectory ? pathOfName(name, folder, {root, folder}) : name;
    if (resolveBelow(root, path) || resolveBelow(folder, path))
        return path;
    refuse(message, &entry, notFound(path));
    return std::nullopt;
}

void BootpServer::refuse(const BootpMessage& message, const HostEntry* entry, const std::string& reason,
                         Verbosity level) {
    log_.breport(reason, level);
    reports_.VREPORTBOOTERROR(message.chaddr, message.htype, entry ? entry->address.value_or(0) : 0,
                              message.giaddr.get(), reason, message.vend);
}

/// Every reply leaves by the link that its request came in on, since only there is its client known to be, or
/// the relay that the reply goes back through.
std::optional<BootpServer::Route> BootpServer::destination(const BootpMessage& message, unsigned interface) {
    const Ipv4 client = message.ciaddr.get(), gateway = message.giaddr.get();
    const auto link = arrivalLink(interface, gateway ? gateway : client ? client : message.yiaddr.get());
    if (!link)
        return std::nullopt;
    const auto dropped = [&](std::string_view whose, Ipv4 address) {
        log_.breport(
            fmt::format("dropped the reply to a request with {} {}, which is no address of another host",
                        whose, formatIpv4(address)),
            Debug);
        return std::nullopt;
    };
    if (client) {
        if (!isAnotherHost(client, isLoopback(link->address)))
            return dropped("client address", client);
        log_.breport("Replying to IP " + formatIpv4(client), Debug);
        return Route{*link, {client, server_.udp.settings.port(BootpClientPort)}, Routing::Normal};
    }
    if (gateway) {
        if (!isAnotherHost(gateway, false))
            return dropped("gateway", gateway);
        log_.breport("Forwarding thru' gateway " + formatIpv4(gateway), Debug);
        return Route{*link, {gateway, server_.udp.settings.port(BootpServerPort)}, Routing::Normal};
    }
    return Route{*link, {broadcastAddress, server_.udp.settings.port(BootpClientPort)}};
}

/// The link of the interface that a request came in on, with its address on the network of `peer`, who gets
/// the reply, where it has one there. A loopback address names this host to itself alone, so only a request
/// that came over loopback, which only this host can send, gets a reply from one.
std::optional<OwnLink> BootpServer::arrivalLink(unsigned interface, Ipv4 peer) {
    std::vector<OwnLink> links = network().links();
    std::erase_if(links, [&](const OwnLink& link) { return link.interface != interface; });
    if (!std::ranges::all_of(links, isLoopback, &OwnLink::address))
        std::erase_if(links, [](const OwnLink& link) { return isLoopback(link.address); });
    if (links.empty()) {
        if (addresslessInterfaces_.insert(interface).second)
            log_.breport(fmt::format("no address of this host is known on interface {}, so no BOOTP request "
                                     "that comes in on it is answered",
                                     network().interfaceName(interface)));
        return std::nullopt;
    }
    const auto onPeersNetwork =
        std::ranges::find_if(links, [&](const OwnLink& link) { return link.holdsHost(peer); });
    OwnLink link = onPeersNetwork == links.end() ? links.front() : *onPeersNetwork;
    // A socket bound to one address answers from it.
    if (const Ipv4 bound = server_.udp.settings.bindAddress)
        link.address = bound;
    return link;
}

/// A reply goes to one host: a network's broadcast address would pass it to every host there, and one of
/// ours or loopback would hand it to this host. Only the broadcast addresses of our own networks are known.
/// `overLoopback`: the request came over loopback, where a client at a loopback address is a program of this
/// host.
bool BootpServer::isAnotherHost(Ipv4 address, bool overLoopback) {
    constexpr Ipv4 firstMulticast = 0xE0000000;
    if ((isLoopback(address) && !overLoopback) || address >= firstMulticast)
        return false;
    return std::ranges::none_of(network().links(), [&](const OwnLink& link) {
        return (address & link.mask) == (link.address & link.mask) && !link.holdsHost(address);
    });
}

/// [Norvessa] "IP Host Address" where it is set and the link can reach it, else the link's address.
Ipv4 BootpServer::serverAddress(const OwnLink& link) const {
    const Ipv4 configured = configuredHostAddress();
    return configured && (!isLoopback(configured) || isLoopback(link.address)) ? configured : link.address;
}

void BootpServer::sendreply(BootpMessage& message, const HostEntry* entry, const Route& route) {
    if (entry)
        message.siaddr = serverAddress(route.link);
    if (entry && message.giaddr.get() == 0)
        message.giaddr = message.siaddr.get();
    message.sname = "Norvessa for Windows";
    if (message.yiaddr.get() == message.siaddr.get()) {
        const ByteView hardware = message.chaddr;
        return log_.breport(fmt::format("Trying to use your own IP for {} {} !!", toHex(hardware.first(3)),
                                        toHex(hardware.last(3))));
    }
    if (const auto error = server_.udp.sendThrough(bytesOf(message), route.link, route.to, route.routing))
        return server_.udp.parsenet_err("sendreply", error);
    log_.breport(describeReply(message, entry));
    log_.trace(tracePackets, "net_writeto() successful");
}

}
