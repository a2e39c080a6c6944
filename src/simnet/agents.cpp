// The sockets of the simulated devices.
#include "simnet/agents.h"

#include "platform/clock.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "services/adapters/ipx_packet.h"
#include "services/core/nmcore.h"

namespace norvessa::simnet {
namespace {

// Takes packets off the sockets, has the addressed Device answer and sends the result back, at
// once or after that device's delay. An IP device has a socket of its own, while the other devices
// share one tunnel socket, where the destination inside the IPX packet picks the device. SNMP
// requests from both go through answerPacket, which yields nothing when the packet cannot be
// decoded or the device keeps quiet.
std::optional<Bytes> answerPacket(Device& device, ByteView packet) {
    auto request = decodeSnmp(packet);
    const auto response = request ? device.answer(std::move(*request)) : std::nullopt;
    return response ? encodeSnmp(*response) : std::nullopt;
}

void reply(const std::shared_ptr<UdpSocket>& socket, Endpoint to, Bytes data, Millis delay) {
    if (delay == 0ms) {
        socket->sendOwned(to, std::move(data));
        return;
    }
    // The weak pointer keeps a waiting answer from holding the socket open: if the socket is gone
    // when the delay ends, the answer is dropped.
    callLater(delay, [weak = std::weak_ptr(socket), to, data = std::move(data)] {
        if (const auto open = weak.lock())
            open->send(to, data);
    });
}

}

Agents::Settings::Settings()
    : sockets(SocketSettings::load()), readCommunity(defaultCommunity(DefaultCommunity::Read)),
      writeCommunity(defaultCommunity(DefaultCommunity::Write)) {}

Agents::Socket Agents::listen(Endpoint local, std::function<void(const Socket&, const Datagram&)> serve) {
    std::error_code error;
    const Socket socket = network().open(local, error);
    if (!socket)
        throw std::system_error(error, "simulated device " + formatIpv4(local.address) + ":" +
                                           std::to_string(local.port));
    // The socket stores this callback, so a shared pointer in it would make the socket own itself
    // and never close.
    socket->onReadable = [weak = std::weak_ptr(socket), serve = std::move(serve)] {
        // One call drains the datagrams that are waiting, and `open` holds the socket while they
        // are served.
        for (const Socket open = weak.lock(); const auto datagram = open->receive();)
            serve(open, *datagram);
    };
    return socket;
}

void Agents::serveTunnel(const Socket& socket, const Datagram& datagram) {
    const auto packet = IpxPacket::parse(datagram.data);
    // The test with has comes first because at throws for an unknown address. Silence is tested
    // here because a ping never gets as far as Device::answer.
    if (!packet || !has(packet->to) || devices_.at(packet->to).silent())
        return;
    Device& device = devices_.at(packet->to);
    // A ping gets its own data back, with no community check.
    const auto answer = packet->toSocket == IpxPingSocket ? packet->data : answerPacket(device, packet->data);
    if (answer)
        reply(socket, datagram.from, packet->reply(*answer).bytes(), device.delay);
}

Device& Agents::add(const tagNETADDR& address, std::string_view objects) {
    // A known device only gains objects; its communities, silence and socket stay as they are.
    if (has(address))
        return devices_.at(address).set(objects);
    if (!settings_)
        settings_.emplace();
    // The callback below keeps this reference. That works because a std::map does not move its
    // elements when others are added.
    Device& device = devices_[address];
    device.address = address;
    device.readCommunity = settings_->readCommunity;
    device.writeCommunity = settings_->writeCommunity;
    // Needs the address set above, since an IP device is entered under it for echo requests.
    device.setSilent(false);
    if (address.family == FamilyIp) {
        sockets_.push_back(listen({address.ip(), settings_->sockets.port(SnmpPort)},
                                  [&device](const Socket& socket, const Datagram& datagram) {
                                      if (auto answer = answerPacket(device, datagram.data))
                                          reply(socket, datagram.from, std::move(*answer), device.delay);
                                  }));
    } else if (!tunnel_) {
        const IniFile ini(coreIni);
        const Endpoint peer{parseIpv4(ini.text("DGLINK", "Peer")).value(),
                            static_cast<uint16_t>(ini.number("DGLINK", "Port", ipxTunnelPort))};
        tunnel_ = listen(peer, std::bind_front(&Agents::serveTunnel, this));
    }
    return device.set(objects);
}

void Agents::load(std::string_view text) {
    Device* device = nullptr;
    for (const std::string& line : dataLines(text)) {
        const auto words = splitCommandLine(line);
        if (words.front() == "device") {
            device = &add(tagNETADDR::parse(words.at(1)).value());
            device->readCommunity = words.size() > 2 ? words[2] : device->readCommunity;
            device->writeCommunity = words.size() > 3 ? words[3] : device->writeCommunity;
        } else if (device) {
            device->set(line);
        } else {
            throw std::invalid_argument("simulated devices: no device line before " + line);
        }
    }
}

}
