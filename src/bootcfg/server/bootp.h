// The BOOTP server: answers requests from the boot table and passes other servers' replies on.
#pragma once

#include "bootcfg/server/bootp_message.h"
#include "bootcfg/server/reports.h"

#include <set>

namespace norvessa::bootcfg {

class BootpServer {
public:
    BootpServer(Server& server, FailureReports& reports) : server_(server), reports_(reports) {}

    /// Opens the port and reads the table. False when the port cannot be had.
    [[nodiscard]] bool BOOTP_CONN(const std::string& tablePath);
    /// Handles one datagram, if one is waiting.
    void BOOTP_LSTN();
    /// `interface`: the one that the datagram came in on.
    void PARSE(ByteView datagram, unsigned interface);

private:
    /// Where a message goes: through one of this host's links alone.
    struct Route {
        OwnLink link;
        Endpoint to;
        Routing routing = Routing::DirectOnly;
    };

    void request(BootpMessage& message, unsigned interface);
    void relay(BootpMessage& message);
    const HostEntry* identify(BootpMessage& message);
    std::optional<std::string> requestedPath(const BootpMessage& message, const HostEntry& entry);
    void refuse(const BootpMessage& message, const HostEntry* entry, const std::string& reason,
                Verbosity level = Summary);
    /// Without an entry, the message is another server's reply, which is passed on.
    void sendreply(BootpMessage& message, const HostEntry* entry, const Route& route);
    std::optional<Route> destination(const BootpMessage& message, unsigned interface);
    std::optional<OwnLink> arrivalLink(unsigned interface, Ipv4 peer);
    bool isAnotherHost(Ipv4 address, bool overLoopback);
    Endpoint clientOnLink(const BootpMessage& message, const OwnLink& link);
    Ipv4 serverAddress(const OwnLink& link) const;

    Server& server_;
    ServerLog& log_ = server_.log;
    FailureReports& reports_;
    std::set<unsigned> addresslessInterfaces_; ///< Those already named in the log.
};

}
