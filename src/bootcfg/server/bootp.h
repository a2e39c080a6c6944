// The BOOTP server: answers requests from the boot table and passes other servers' replies on.
#pragma once

#include "bootcfg/server/bootp_message.h"
#include "bootcfg/server/reports.h"

namespace norvessa::bootcfg {

class BootpServer {
public:
    BootpServer(Server& server, FailureReports& reports) : server_(server), reports_(reports) {}

    /// Opens the port and reads the table. False when the port cannot be had.
    [[nodiscard]] bool BOOTP_CONN(const std::string& tablePath);
    /// Handles one datagram, if one is waiting.
    void BOOTP_LSTN();
    void PARSE(ByteView datagram);

private:
    void request(BootpMessage& message);
    void relay(BootpMessage& message);
    const HostEntry* identify(BootpMessage& message);
    std::optional<std::string> requestedPath(const BootpMessage& message, const HostEntry& entry);
    void refuse(const BootpMessage& message, const HostEntry* entry, const std::string& reason,
                Verbosity level = Summary);
    /// Without an entry, the message is another server's reply, which goes to `to` through the interface
    /// that has its gateway address. With one, nothing for `to` broadcasts.
    void sendreply(BootpMessage& message, const HostEntry* entry, const std::optional<Endpoint>& to);
    std::optional<Endpoint> destination(const BootpMessage& message);
    Endpoint clientOnLink(const BootpMessage& message, const OwnLink& link);

    Server& server_;
    ServerLog& log_ = server_.log;
    FailureReports& reports_;
};

}
