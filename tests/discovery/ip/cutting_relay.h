// A relay in front of a real agent that cuts a walk of one of its tables.
#pragma once

#include "services/snmp/codec.h"
#include "simnet/device.h"
#include "support/process.h"

#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <set>
#include <system_error>

namespace norvessa::test {

/// Passes datagrams between a program and an agent, but only the first steps of a walk of the ARP
/// table (or of another table, by its first column): a step asked after those goes unanswered, as from a
/// router that stops answering there, or is answered with the very names that it asked for, as from an agent
/// whose table stops moving on, or with noSuchName, as from a router whose table ends there.
class CuttingRelay {
public:
    enum Cut { Silent, Repeats, Ends };
    CuttingRelay(Ipv4 front, Ipv4 agent, size_t steps, Cut cut = Silent,
                 std::string_view column = "ipNetToMediaIfIndex")
        : agent_(socketAddress(agent)), steps_(steps), cut_(cut), column_(simnet::oidOf(column)) {
        const sockaddr_in bound = socketAddress(front);
        if (front_ < 0 || back_ < 0 ||
            ::bind(front_, reinterpret_cast<const sockaddr*>(&bound), sizeof bound) != 0)
            throw std::system_error(errno, std::generic_category(), "relay");
    }
    ~CuttingRelay() {
        ::close(front_);
        ::close(back_);
    }

    /// Relays until the process has ended; its exit status.
    int serve(Process& process) {
        while (process.running())
            relay();
        return process.wait();
    }
    /// Relays what came within 10 ms.
    void relay() {
        pollfd sockets[] = {{front_, POLLIN, 0}, {back_, POLLIN, 0}};
        if (::poll(sockets, 2, 10) <= 0)
            return;
        if (sockets[0].revents & POLLIN) {
            socklen_t length = sizeof client_;
            const Bytes datagram = receive(front_, &client_, &length);
            if (passes(datagram))
                send(back_, datagram, agent_);
        }
        if (sockets[1].revents & POLLIN)
            send(front_, rewrite(receive(back_, nullptr, nullptr)), client_);
    }

private:
    static sockaddr_in socketAddress(Ipv4 address) {
        return {.sin_family = AF_INET, .sin_port = htons(161), .sin_addr = {htonl(address)}, .sin_zero = {}};
    }
    static Bytes receive(int socket, sockaddr_in* from, socklen_t* length) {
        Bytes datagram(65536);
        const ssize_t size = ::recvfrom(socket, datagram.data(), datagram.size(), 0,
                                        reinterpret_cast<sockaddr*>(from), length);
        datagram.resize(std::max<ssize_t>(size, 0));
        return datagram;
    }
    static void send(int socket, const Bytes& datagram, const sockaddr_in& to) {
        ::sendto(socket, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&to),
                 sizeof to);
    }
    /// A step sent once more is the same question, and passes as the first one did.
    bool passes(const Bytes& datagram) {
        const auto message = decodeSnmp(datagram);
        if (!message || message->bindings.empty() || !startsWith(message->bindings.front().name, column_))
            return true;
        const Oid& step = message->bindings.front().name;
        if (!passed_.contains(step) && passed_.size() == steps_) {
            if (cut_ != Silent)
                repeated_[message->requestId] = message->bindings;
            return cut_ != Silent;
        }
        passed_.insert(step);
        return true;
    }
    Bytes rewrite(const Bytes& datagram) const {
        auto message = decodeSnmp(datagram);
        const auto asked = message ? repeated_.find(message->requestId) : repeated_.end();
        if (asked == repeated_.end() || asked->second.size() != message->bindings.size())
            return datagram;
        for (size_t i = 0; i < asked->second.size(); ++i)
            message->bindings[i].name = asked->second[i].name;
        if (cut_ == Ends)
            std::tie(message->errorStatus, message->errorIndex) = std::pair(ErrorNoSuchName, 1);
        return encodeSnmp(*message).value_or(datagram);
    }

    sockaddr_in client_{};
    int front_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    int back_ = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in agent_;
    size_t steps_;
    Cut cut_;
    Oid column_;
    std::set<Oid> passed_;
    std::map<int32_t, std::vector<VarBind>> repeated_;
};

}
