// The boot server's sockets: opening and sending with their log lines, and the BOOTP port.
#pragma once

#include "bootcfg/server/log.h"
#include "platform/sockets.h"

namespace norvessa::bootcfg {

class UdpLayer {
public:
    explicit UdpLayer(ServerLog& log) : log_(log) {}

    const SocketSettings settings = SocketSettings::load();
    std::unique_ptr<UdpSocket> bootp; ///< Null before the start and after the end.

    /// On a well-known port, or on any free one for 0. Null on failure.
    std::unique_ptr<UdpSocket> UDP_OPEN(uint16_t port);
    /// Which port the last failed UDP_OPEN wanted, and why it failed.
    const std::string& openFailure() const { return openFailure_; }

    /// Closes the socket, if it is open.
    void UDP_CLOSE(std::unique_ptr<UdpSocket>& socket);

    /// Takes a TFTP packet, if one is waiting. An empty datagram counts as none.
    std::optional<Datagram> UDP_BREADFROM(UdpSocket& socket);
    /// Sends a TFTP packet, trying a few times.
    std::error_code UDP_WRITE(UdpSocket& socket, ByteView packet, Endpoint to);
    /// Sends once.
    std::error_code WSOC_net_writeto(UdpSocket& socket, ByteView packet, Endpoint to);
    /// Sends a BOOTP message from the link's address through its interface alone.
    std::error_code sendThrough(ByteView packet, const OwnLink& link, Endpoint to, Routing routing);
    /// Drops the BOOTP requests that are waiting; their senders will ask again.
    void flush_bootp_requests(const UdpSocket& tftp);
    /// Logs a failed send.
    void parsenet_err(std::string_view where, std::error_code error);

private:
    void traceWritten(size_t size) const;

    ServerLog& log_;
    std::string openFailure_;
};

}
