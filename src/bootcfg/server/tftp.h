// The TFTP server: listens for a request, and serves it before it listens again.
#pragma once

#include "bootcfg/server/reports.h"

namespace norvessa::bootcfg {

class TftpServer {
public:
    TftpServer(Server& server, FailureReports& reports) : server_(server), reports_(reports) {}

    /// Called from the scheduler when a request has arrived. Must not wait.
    std::function<void()> onRequest;

    /// Listens, unless it does already. False when the port cannot be had.
    bool SETUP_CN();
    void cn_close() { server_.udp.UDP_CLOSE(listener_); }
    bool hasRequest() const { return listener_ && listener_->readable(); }
    /// Serves one request to its end, if one is waiting. Other tasks run meanwhile.
    void CN_LSTN();

private:
    void PARSE_PKT(const Datagram& request);
    void serve(UdpSocket& socket, const Datagram& request);
    void listenAgain();

    Server& server_;
    FailureReports& reports_;
    std::unique_ptr<UdpSocket> listener_;
};

}
