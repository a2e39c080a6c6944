// The boot server's sockets.
#include "bootcfg/server/udp.h"

#include "services/core/own_address.h"

namespace norvessa::bootcfg {

std::unique_ptr<UdpSocket> UdpLayer::UDP_OPEN(uint16_t port) {
    std::error_code error;
    auto socket = settings.open(port, error);
    if (socket) {
        log_.trace(tracePackets, "Bind socket {} to port {}", socket->number(), settings.port(port));
        return socket;
    }
    openFailure_ = fmt::format("UDP port {}: {}", settings.port(port), error.message());
    log_.cn_inform(fmt::format("bind({}) failed, rc={}", settings.port(port), error.value()));
    log_.cn_inform("Network Error");
    return nullptr;
}

std::error_code UdpLayer::UDP_WRITE(UdpSocket& socket, ByteView packet, Endpoint to) {
    constexpr int retries = 3;
    std::error_code error = socket.send(to, packet);
    for (int left = retries; error && left > 0; --left) {
        log_.trace(traceRetries, "To Flush.. Pending Retries {}", left);
        flush_bootp_requests();
        error = socket.send(to, packet);
    }
    if (!error)
        log_.trace(tracePackets, "udp_write:Written {} bytes successfully!", packet.size());
    else if (log_.debug > 0)
        parsenet_err("udp_write", error);
    return error;
}

std::error_code UdpLayer::broadcast(ByteView packet, Ipv4 ownAddress) {
    const Endpoint clients{broadcastAddress, settings.port(BootpClientPort)};
    std::error_code error = bootp->send(clients, packet, Routing::DirectOnly);
    if (!error)
        return error;
    // For an unrouted broadcast from an unbound address the host finds no interface. The default route can
    // name one (no router passes a limited broadcast on), and so can a socket bound to our address.
    if (LocalGetHostID() == ownAddress)
        return bootp->send(clients, packet);
    const auto onLink = network().open({ownAddress}, error);
    return onLink ? onLink->send(clients, packet, Routing::DirectOnly) : error;
}

void UdpLayer::flush_bootp_requests() {
    constexpr int mostAtOnce = 4096; // A flood must not hold the desktop here.
    for (int i = 0; i < mostAtOnce && bootp && bootp->readable(); ++i)
        log_.trace(tracePackets, "flush_bootp: lsock={}, {} bytes", bootp->number(),
                   bootp->receive()->data.size());
}

void UdpLayer::parsenet_err(std::string_view where, std::error_code error) {
    log_.dispnet_err(fmt::format("{}: {}", where, error.message()));
    log_.dispnet_err(fmt::format("{}: NETWORK ERROR!", where));
}

}
