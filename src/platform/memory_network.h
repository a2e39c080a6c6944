// An in-memory network that can drop, delay, duplicate and reorder, from a seed.
#pragma once

#include "platform/sockets.h"

#include <map>
#include <random>
#include <set>
#include <vector>

namespace norvessa::inline platform {

/// Any address can be bound. A socket bound to anyAddress belongs to the workstation.
class MemoryNetwork final : public Network {
public:
    struct Conditions {
        double loss = 0;        ///< The share of datagrams that vanish.
        double duplication = 0; ///< The share that arrive twice.
        Millis delay = 1ms;
        Millis jitter = 0ms; ///< A random extra delay up to this, which reorders.
    };
    struct Packet {
        Endpoint from;
        Endpoint to;
        Bytes data;
    };

    explicit MemoryNetwork(uint32_t seed = 1) : random_(seed) {}

    Conditions conditions;
    Ipv4 workstation = 0x0A000001; // 10.0.0.1
    Ipv4 workstationMask = 0xFFFFFF00;
    std::map<std::string, Ipv4> hosts;
    /// The addresses that answer echo requests.
    std::set<Ipv4> echoing;
    /// Sees every datagram as it is sent and may change it; returning false drops it.
    std::function<bool(Packet&)> tap;
    size_t datagramsSent = 0;

    /// Sends a datagram from nowhere in particular.
    void inject(Packet packet);

    std::unique_ptr<UdpSocket> open(Endpoint local, std::error_code& error) override;
    std::unique_ptr<Echo> sendEcho(Ipv4 from, Ipv4 to) override;
    std::optional<Ipv4> addressTowards(Endpoint) override { return workstation; }
    std::optional<OwnLink> linkOf(Ipv4 address) override {
        return address == workstation ? std::optional(link()) : std::nullopt;
    }
    std::vector<OwnLink> links() override { return {link()}; }
    std::string interfaceName(unsigned interface) override { return "net" + std::to_string(interface); }
    /// The workstation's one link, on which every datagram arrives.
    OwnLink link() const { return {workstation, workstationMask, true, 1}; }
    std::optional<Ipv4> resolve(const std::string& name) override;
    std::string hostName() override { return "workstation"; }

private:
    class Socket;
    bool chance(double share);
    void deliver(Packet& packet); ///< Takes the packet's bytes.
    /// Delivers and frees a place of inFlight_.
    void land(uint32_t place);

    std::mt19937 random_;
    std::map<Endpoint, Socket*> sockets_;
    uint16_t lastPort_ = 0;
    int lastNumber_ = 0;
    /// Datagrams on their way, in places that are used again, so that the alarm that delivers one holds only
    /// its place and needs no memory of its own.
    std::vector<Packet> inFlight_;
    std::vector<uint32_t> freePlaces_;
};

}
