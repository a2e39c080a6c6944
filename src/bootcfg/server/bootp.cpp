// The BOOTP server.
#include "bootcfg/server/bootp.h"

#include "bootcfg/server/confinement.h"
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

std::optional<uint64_t> readableSize(const std::string& path) {
    std::error_code error;
    const std::filesystem::path file = hostPath(path);
    const uint64_t size = std::filesystem::file_size(file, error);
    return error || ::access(file.c_str(), R_OK) != 0 ? std::nullopt : std::optional(size);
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
    PARSE(datagram.data);
    server_.showActivity("");
}

/// A shorter message is read as if zeros filled it out, as clients that leave out the vendor area mean it.
void BootpServer::PARSE(ByteView datagram) {
    if (datagram.size() < offsetof(BootpMessage, vend))
        return log_.breport(fmt::format("dropped a datagram of only {} bytes", datagram.size()),
                            Informational);
    Bytes filled = toBytes(datagram.first(std::min(datagram.size(), sizeof(BootpMessage))));
    filled.resize(sizeof(BootpMessage));
    auto message = ByteReader(filled).record<BootpMessage>();
    if (message.op == BootRequest) {
        request(message);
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
    sendreply(message, nullptr, clientOnLink(message, *link));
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

void BootpServer::request(BootpMessage& message) {
    message.op = BootReply;
    const HostEntry* const entry = identify(message);
    if (!entry)
        return;
    log_.breport(fmt::format("found {} {}", formatIpv4(entry->address.value_or(0)), entry->name), Debug);
    const auto path = namesFile(message) ? requestedPath(message, *entry) : defaultPath(*entry);
    if (!path)
        return;
    const auto size = readableSize(*path);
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
    log_.breport("sending RFC1048-style reply", Debug);
    sendreply(message, entry, destination(message));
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

/// Nothing when the reply must be broadcast.
std::optional<Endpoint> BootpServer::destination(const BootpMessage& message) {
    if (const Ipv4 client = message.ciaddr.get()) {
        log_.breport("Replying to IP " + formatIpv4(client), Debug);
        return Endpoint{client, server_.udp.settings.port(BootpClientPort)};
    }
    if (const Ipv4 gateway = message.giaddr.get()) {
        log_.breport("Forwarding thru' gateway " + formatIpv4(gateway), Debug);
        return Endpoint{gateway, server_.udp.settings.port(BootpServerPort)};
    }
    return std::nullopt;
}

void BootpServer::sendreply(BootpMessage& message, const HostEntry* entry,
                            const std::optional<Endpoint>& to) {
    const Ipv4 own = get_ip_address();
    if (entry)
        message.siaddr = own;
    if (entry && message.giaddr.get() == 0)
        message.giaddr = own;
    message.sname = "Norvessa for Windows";
    if (message.yiaddr.get() == message.siaddr.get()) {
        const ByteView hardware = message.chaddr;
        return log_.breport(fmt::format("Trying to use your own IP for {} {} !!", toHex(hardware.first(3)),
                                        toHex(hardware.last(3))));
    }
    UdpLayer& udp = server_.udp;
    const ByteView packet = bytesOf(message);
    const auto error = !entry ? udp.sendThrough(packet, message.giaddr.get(), *to)
                       : to   ? udp.WSOC_net_writeto(*udp.bootp, packet, *to)
                              : udp.broadcast(packet, own);
    if (error)
        return udp.parsenet_err("sendreply", error);
    log_.breport(describeReply(message, entry));
    log_.trace(tracePackets, "net_writeto() successful");
}

}
