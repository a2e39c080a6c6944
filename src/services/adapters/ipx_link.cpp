// DGLINK: SNMP over IPX, tunnelled in UDP to one peer that routes it.
#include "platform/ini.h"
#include "platform/programs.h"
#include "platform/text.h"
#include "services/adapters/adapters.h"
#include "services/adapters/ipx_packet.h"

#include <deque>
#include <set>

namespace norvessa::inline services {
namespace {

// Sends each packet to the configured peer and sorts what comes back into two queues, one for
// answers and one for traps. init opens the socket and stores the task's link. From then on the
// socket's callback parses datagrams, queues them and posts one window message per queued packet,
// and read takes one packet per call. Echo replies bypass the queues: they strike the sender off
// awaitedEchoes, which echo watches while it pumps messages. deinit drops the socket, queues and
// awaited echoes together.
constexpr uint16_t ownSocket = 0x4001;
constexpr size_t longestQueue = 1000;
constexpr std::string_view pingSignature = "Ping";
constexpr uint8_t pingVersion = 1;

struct IpxLink {
    HWND window = 0;
    bool receivesTraps = false;
    Endpoint peer;
    tagNETADDR own;
    std::unique_ptr<UdpSocket> socket;
    std::deque<IpxPacket> answers;
    std::deque<IpxPacket> traps;
    std::set<tagNETADDR> awaitedEchoes;

    // Gives 0 when the socket reports no error, and -1 otherwise or when no socket is open. The
    // tunnel datagram goes to the peer whatever the IPX destination is, since that address travels
    // inside the packet.
    int send(const tagNETADDR& to, uint16_t toSocket, ByteView data) {
        return socket && !socket->send(peer, IpxPacket{to, toSocket, own, ownSocket, toBytes(data)}.bytes())
                   ? 0
                   : -1;
    }

    // The destination socket picks the queue, but a packet from the ping socket counts as an echo
    // reply and is not queued. A trap is dropped unless init asked for traps, and a packet that
    // finds 1000 waiting in its queue is dropped without a message, so an idle reader cannot make
    // the queue grow without bound.
    void sort(IpxPacket packet) {
        std::deque<IpxPacket>& queue = packet.toSocket == IpxTrapSocket ? traps : answers;
        if (packet.fromSocket == IpxPingSocket) {
            awaitedEchoes.erase(packet.from);
        } else if ((&queue == &answers || receivesTraps) && queue.size() < longestQueue) {
            queue.push_back(std::move(packet));
            postMessage(window, WM_XLTR_DATA_IPX);
        }
    }

    // Drains the socket in one go. Datagrams that do not parse, or whose IP address is not the
    // peer's, are discarded; the peer's UDP port is not compared.
    void receive() {
        while (const auto datagram = socket->receive())
            if (auto packet = IpxPacket::parse(datagram->data);
                packet && datagram->from.address == peer.address)
                sort(std::move(*packet));
    }
};

IpxLink& link() {
    return taskState<IpxLink>();
}

int init(bool receiveTraps, HWND window) {
    const IniFile ini(coreIni);
    const auto peer = parseIpv4(ini.text("DGLINK", "Peer"));
    const auto port = static_cast<uint16_t>(ini.number("DGLINK", "Port", ipxTunnelPort));
    const SocketSettings settings = SocketSettings::load();
    std::error_code error;
    // Traps come unasked, and so to the tunnel's own port.
    auto socket = peer ? settings.open(receiveTraps ? port : 0, error) : nullptr;
    if (!socket)
        return -1;
    // A tunnel's node number is two zero bytes and its IP address.
    const Ipv4 local = settings.bindAddress != anyAddress
                           ? settings.bindAddress
                           : network().addressTowards({*peer, port}).value_or(anyAddress);
    const uint32_t ipxNetwork = parseNumber<uint32_t>(ini.text("DGLINK", "Network"), 16).value_or(0);
    const auto own = tagNETADDR::fromBytes(ByteWriter().u32Be(ipxNetwork).u16(0).u32Be(local).data());
    // Assigned after the socket has opened, so a failed init leaves the earlier link untouched.
    // The callback is set afterwards because it needs the address of the stored link, not of a
    // temporary.
    link() = {window, receiveTraps, {*peer, port}, own, std::move(socket)};
    link().socket->onReadable = [self = &link()] { self->receive(); };
    return 0;
}

void deinit(bool) {
    link() = {};
}

int send(HWND window, uint32_t, ByteView packet, const tagNETADDR& target) {
    return link().send(target, window != 0 ? IpxSnmpSocket : IpxTrapSocket, packet);
}

// Takes the oldest packet of the channel, or gives -1 if none waits. The packet leaves the queue
// before it is copied, so one that does not fit the buffer is gone although the result is -1.
int read(HWND, Channel channel, ByteSpan buffer, tagNETADDR& sender) {
    std::deque<IpxPacket>& queue = channel == SnmpChannel ? link().answers : link().traps;
    if (queue.empty())
        return -1;
    const IpxPacket packet = std::move(queue.front());
    queue.pop_front();
    sender = packet.from;
    return ByteWriter(buffer).bytes(packet.data).ok() ? static_cast<int>(packet.data.size()) : -1;
}

/// A packet leaves at once, so there is never a send to take back.
void cancel(HWND, uint32_t) {}

tagNETADDR ownAddress() {
    return link().own;
}

bool echo(const tagNETADDR& target, int patience) {
    // Noted before the ping leaves, so that the reply finds an entry to erase.
    link().awaitedEchoes.insert(target);
    // The wait dispatches messages, and one of them may run deinit. That empties awaitedEchoes
    // too, so without the socket test a closed link would pass for an answer.
    const auto answered = [&] { return link().socket && !link().awaitedEchoes.contains(target); };
    const Bytes ping = ByteWriter().bytes(asBytes(pingSignature)).u8(pingVersion).zeros(5).take();
    // Patience counts tenths of a second: 5 waits for 500 ms at most.
    return link().send(target, IpxPingSocket, ping) == 0 && pumpUntil(answered, patience * 100ms);
}

}

void registerIpxAdapter() {
    const AdapterNames& names = ipxAdapter;
    registerModule({names.library,
                    {{names.init, &init},
                     {names.deinit, &deinit},
                     {names.send, &send},
                     {names.read, &read},
                     {names.cancel, &cancel},
                     {names.ownAddress, &ownAddress},
                     {names.echo, &echo}}});
}

}
