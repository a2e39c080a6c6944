// The in-memory network.
#include "platform/memory_network.h"

#include "platform/clock.h"

#include <deque>

namespace norvessa::inline platform {
namespace {

constexpr uint16_t firstFreePort = 49152;

class MemoryEcho final : public Echo {
public:
    bool answered() override { return *arrived; }
    std::shared_ptr<bool> arrived = std::make_shared<bool>(false);
};

}

class MemoryNetwork::Socket final : public UdpSocket {
public:
    Socket(MemoryNetwork& network, Endpoint local)
        : network_(network), local_(local), number_(++network.lastNumber_) {
        network_.sockets_[local_] = this;
    }
    ~Socket() override { network_.sockets_.erase(local_); }

    std::error_code send(Endpoint to, ByteView data, Routing) override {
        network_.inject({{source(), local_.port}, to, toBytes(data)});
        return {};
    }
    std::error_code sendOwned(Endpoint to, Bytes data) override {
        network_.inject({{source(), local_.port}, to, std::move(data)});
        return {};
    }
    std::error_code sendThrough(const OwnLink& link, Endpoint to, ByteView data, Routing) override {
        network_.inject({{link.address, local_.port}, to, toBytes(data)});
        return {};
    }
    std::optional<Datagram> receive() override {
        if (waiting_.empty())
            return std::nullopt;
        Datagram datagram = std::move(waiting_.front());
        waiting_.pop_front();
        return datagram;
    }
    bool readable() override { return !waiting_.empty(); }
    Endpoint local() const override { return local_; }
    int number() const override { return number_; }

    void arrive(const Packet& packet, Bytes data) {
        waiting_.push_back({packet.from, std::move(data), network_.link().interface});
        if (onReadable)
            std::function{onReadable}(); // A copy: it may close this socket.
    }

private:
    Ipv4 source() const { return local_.address == anyAddress ? network_.workstation : local_.address; }

    MemoryNetwork& network_;
    Endpoint local_;
    int number_;
    std::deque<Datagram> waiting_;
};

bool MemoryNetwork::chance(double share) {
    return share > 0 && std::bernoulli_distribution(share)(random_);
}

void MemoryNetwork::inject(Packet packet) {
    ++datagramsSent;
    if ((tap && !tap(packet)) || chance(conditions.loss))
        return;
    for (int copies = chance(conditions.duplication) ? 2 : 1; copies > 0; --copies) {
        const Millis extra(random_() % (conditions.jitter.count() + 1));
        uint32_t place;
        if (freePlaces_.empty()) {
            place = static_cast<uint32_t>(inFlight_.size());
            inFlight_.push_back(copies > 1 ? packet : std::move(packet));
        } else {
            place = freePlaces_.back();
            freePlaces_.pop_back();
            inFlight_[place] = copies > 1 ? packet : std::move(packet);
        }
        callLater(conditions.delay + extra, [this, place] { land(place); });
    }
}

void MemoryNetwork::land(uint32_t place) {
    Packet packet = std::move(inFlight_[place]);
    freePlaces_.push_back(place); // Before delivering, which may send again.
    deliver(packet);
}

void MemoryNetwork::deliver(Packet& packet) {
    const auto arrive = [&](Endpoint receiver, bool last) {
        if (const auto found = sockets_.find(receiver); found != sockets_.end())
            found->second->arrive(packet, last ? std::move(packet.data) : packet.data);
    };
    if (packet.to.address != broadcastAddress) {
        if (sockets_.contains(packet.to))
            arrive(packet.to, true);
        else if (packet.to.address == workstation || packet.to.address == loopbackAddress)
            arrive({anyAddress, packet.to.port}, true);
        return;
    }
    std::vector<Endpoint> receivers; // First all, since a receiver may open or close sockets.
    for (const auto& [local, socket] : sockets_)
        if (local.port == packet.to.port)
            receivers.push_back(local);
    for (size_t i = 0; i < receivers.size(); ++i)
        arrive(receivers[i], i + 1 == receivers.size());
}

std::unique_ptr<UdpSocket> MemoryNetwork::open(Endpoint local, std::error_code& error) {
    for (int tries = UINT16_MAX - firstFreePort; local.port == 0 && tries > 0; --tries) {
        lastPort_ = std::max<uint16_t>(lastPort_ + 1, firstFreePort);
        if (!sockets_.contains({local.address, lastPort_}))
            local.port = lastPort_;
    }
    const bool taken = local.port == 0 || sockets_.contains(local);
    error = taken ? std::make_error_code(std::errc::address_in_use) : std::error_code();
    return taken ? nullptr : std::make_unique<Socket>(*this, local);
}

std::unique_ptr<Echo> MemoryNetwork::sendEcho(Ipv4, Ipv4 to) {
    auto echo = std::make_unique<MemoryEcho>();
    if (echoing.contains(to) && !chance(conditions.loss))
        callLater(2 * conditions.delay, [arrived = echo->arrived] { *arrived = true; });
    return echo;
}

std::optional<Ipv4> MemoryNetwork::resolve(const std::string& name) {
    if (name == hostName())
        return workstation;
    return hosts.contains(name) ? hosts.at(name) : parseIpv4(name);
}

}
