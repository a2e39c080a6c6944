// The boot server's sockets.
#include "bootcfg/server/udp.h"

namespace norvessa::bootcfg {
namespace {

constexpr size_t fullTftpPacket = 516;
constexpr size_t tftpBufferSize = 576;

std::string sendFailure(std::error_code error) {
    return fmt::format("sendto() error, rc={} ({})", error.value(), error.message());
}

}

std::unique_ptr<UdpSocket> UdpLayer::UDP_OPEN(uint16_t port) {
    std::error_code error;
    auto socket = settings.open(port, error);
    if (socket) {
        log_.traceSocket("Created socket {}", socket->number());
        log_.traceSocket("Bind socket {} to port {}", socket->number(), settings.port(port));
        return socket;
    }
    openFailure_ = fmt::format("UDP port {}: {}", settings.port(port), error.message());
    log_.cn_inform(fmt::format("bind({}) failed, rc={}", settings.port(port), error.value()));
    log_.cn_inform("Network Error");
    return nullptr;
}

void UdpLayer::UDP_CLOSE(std::unique_ptr<UdpSocket>& socket) {
    if (socket)
        log_.traceSocket("Closed socket {}", socket->number());
    socket.reset();
}

std::optional<Datagram> UdpLayer::UDP_BREADFROM(UdpSocket& socket) {
    auto datagram = socket.readable() ? socket.receive() : std::nullopt;
    if (!datagram || !datagram->data.empty())
        return datagram;
    log_.trace(tracePackets, "udp_readfrom: Read ZERO bytes when {} bytes requested", tftpBufferSize);
    return std::nullopt;
}

std::error_code UdpLayer::WSOC_net_writeto(UdpSocket& socket, ByteView packet, Endpoint to) {
    const std::error_code error = socket.send(to, packet);
    if (error)
        log_.trace(traceAlways, "{}", sendFailure(error));
    else
        log_.traceSocket("sendto({}) {} bytes", socket.number(), packet.size());
    return error;
}

std::error_code UdpLayer::UDP_WRITE(UdpSocket& socket, ByteView packet, Endpoint to) {
    constexpr int retries = 3;
    std::error_code error = WSOC_net_writeto(socket, packet, to);
    for (int left = retries; error && left > 0; --left) {
        log_.trace(traceRetries, "To Flush.. Pending Retries {}", left);
        flush_bootp_requests(socket);
        error = WSOC_net_writeto(socket, packet, to);
    }
    if (!error)
        traceWritten(packet.size());
    else if (log_.debug > 0)
        parsenet_err("udp_write", error);
    return error;
}

void UdpLayer::traceWritten(size_t size) const {
    if (size < fullTftpPacket)
        log_.trace(tracePackets, "udp_write: Last packet {} bytes written", size);
    else
        log_.trace(tracePackets, "udp_write:Written {} bytes successfully!", size);
}

std::error_code UdpLayer::sendThrough(ByteView packet, const OwnLink& link, Endpoint to, Routing routing) {
    const std::error_code error = bootp->sendThrough(link, to, packet, routing);
    if (error)
        log_.trace(traceAlways, "{}", sendFailure(error));
    else
        log_.traceSocket("sendto({}) {} bytes", bootp->number(), packet.size());
    return error;
}

void UdpLayer::flush_bootp_requests(const UdpSocket& tftp) {
    constexpr int mostAtOnce = 4096; // A flood must not hold the desktop here.
    for (int i = 0; i < mostAtOnce && bootp && bootp->readable(); ++i) {
        const size_t size = bootp->receive()->data.size();
        log_.trace(tracePackets, "flush_bootp: lsock={} fsock={}, {} bytes", bootp->number(), tftp.number(),
                   size);
    }
}

void UdpLayer::parsenet_err(std::string_view where, std::error_code error) {
    log_.dispnet_err(fmt::format("{}: {}", where, sendFailure(error)));
    log_.dispnet_err(fmt::format("{}: NETWORK ERROR!", where));
}

}
