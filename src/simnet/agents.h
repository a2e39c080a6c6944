// Any number of simulated devices on the desktop's network: the in-memory one, or real loopback addresses.
#pragma once

#include "simnet/device.h"

namespace norvessa::simnet {

/// Needs no task: the scheduler runs it. Must go before the desktop does. Mistakes in what it is given, and
/// addresses that cannot be served, throw.
class Agents {
public:
    /// An IP device listens on its own address and the suite's SNMP port; an IPX device behind
    /// nmcore.ini [DGLINK] Peer. It starts with the suite's default communities.
    Device& add(const tagNETADDR& address, std::string_view objects = "");
    /// A text of lines for Device::set, each device's after a line "device ADDRESS [READ [WRITE]]".
    /// Naming a device again adds to it.
    void load(std::string_view text);
    Device& operator[](const tagNETADDR& address) { return devices_.at(address); }
    bool has(const tagNETADDR& address) const { return devices_.contains(address); }

private:
    using Socket = std::shared_ptr<UdpSocket>;
    struct Settings {
        Settings();
        SocketSettings sockets;
        std::string readCommunity;
        std::string writeCommunity;
    };

    static Socket listen(Endpoint local, std::function<void(const Socket&, const Datagram&)> serve);
    void serveTunnel(const Socket& socket, const Datagram& datagram);

    std::optional<Settings> settings_; ///< Read at the first add.
    std::map<tagNETADDR, Device> devices_;
    std::vector<Socket> sockets_;
    Socket tunnel_;
};

}
