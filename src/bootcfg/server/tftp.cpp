// The TFTP server.
#include "bootcfg/server/tftp.h"

#include "bootcfg/server/tftp_transfer.h"
#include "platform/clock.h"

namespace norvessa::bootcfg {
namespace {

// Serves TFTP requests one at a time. CN_LSTN reads a waiting datagram, PARSE_PKT opens a separate
// socket for the answer, and serve runs the transfer on it. The listener is closed while a
// transfer runs and opened again afterwards, and a complaint left by the transfer is reported
// last.
bool runShown(Server& server, Transfer& transfer) {
    if (server.log.verbose > Summary)
        server.showActivity("TFTP Transferring Data ....");
    server.showBusy(true);
    transfer.log_conn();
    return transfer.run();
}

}

bool TftpServer::SETUP_CN() {
    if (listener_)
        return true;
    listener_ = server_.udp.UDP_OPEN(TftpPort);
    if (listener_)
        listener_->onReadable = onRequest;
    else
        server_.log.cn_log("Server port in use!", NotDefined);
    return listener_ != nullptr;
}

void TftpServer::CN_LSTN() {
    if (const auto request = listener_ ? server_.udp.UDP_BREADFROM(*listener_) : std::nullopt)
        PARSE_PKT(*request);
}

void TftpServer::PARSE_PKT(const Datagram& request) {
    auto socket = server_.udp.UDP_OPEN(0);
    if (!socket)
        return server_.log.cn_log("parse_pkt(): Unable to open connection", NotDefined);
    serve(*socket, request);
    server_.udp.UDP_CLOSE(socket);
}

void TftpServer::serve(UdpSocket& socket, const Datagram& request) {
    Transfer transfer(server_, socket, request.from);
    // A packet that cannot be parsed is dropped before the listener is closed, so listening goes
    // on undisturbed.
    if (!transfer.cn_parse(request.data))
        return server_.log.cn_inform("Receiving Bad Packets", Debug);

    cn_close();
    const Millis start = now();
    const bool succeeded = runShown(server_, transfer);
    listenAgain();
    if (succeeded)
        transfer.print_stats(now() - start);
    if (const auto& complaint = transfer.complaint()) {
        // The report carries an all-zero hardware address when the table has no entry or no
        // hardware address for the client.
        const HostEntry* const entry = server_.table.findByAddress(request.from.address);
        reports_.VREPORTTFTPERROR(entry ? entry->hardwareAddress.value_or(MacAddress{}) : MacAddress{},
                                  complaint->file, complaint->message, request.from.address);
    }
}

void TftpServer::listenAgain() {
    // When the program is ending the port stays closed, but the display is still reset.
    if (!server_.stopping())
        SETUP_CN();
    server_.showActivity("");
    server_.showBusy(false);
}

}
