// SNMP over UDP, under the entry points of the three IP adapters.
#include "platform/clock.h"
#include "platform/programs.h"
#include "services/adapters/adapters.h"

namespace norvessa::inline services {
namespace {

// Opens a socket for requests and, if wanted, one for traps, and tells the translator's window
// when datagrams wait. The datagrams stay in the sockets until read takes them, one per call. The
// notification is repeated by a timer while anything is unread. The three adapters register the
// same functions, which reach one link per task, so a user count decides when the sockets open and
// close.
constexpr Millis announceAgainAfter = 200ms;

/// One task's sockets. Its three adapters share them, since only one is used for anything.
class UdpLink : public std::enable_shared_from_this<UdpLink> {
public:
    // The first user's window and trap wish hold for later users too, until the count is back at
    // zero. On failure the count stays at zero, so the next call tries again from the start.
    int open(bool receiveTraps, HWND window) {
        if (users_ == 0) {
            std::error_code error;
            window_ = window;
            settings_ = SocketSettings::load();
            snmp_ = settings_.open(0, error);
            // Traps need the fixed port, whereas the request socket takes any free one. Without a
            // request socket the second open is not tried, and error still holds the first
            // failure.
            traps_ = snmp_ && receiveTraps ? settings_.open(SnmpTrapPort, error) : nullptr;
            if (error) {
                snmp_.reset();
                return -1;
            }
            for (UdpSocket* const socket : {snmp_.get(), traps_.get()})
                if (socket)
                    socket->onReadable = [this] { announce(); };
        }
        ++users_;
        return 0;
    }

    void close() {
        // The test for a positive count makes a deinit without a matching init harmless to the
        // count. The sockets close with the last user: after two inits, the first deinit leaves
        // them open.
        if (users_ > 0 && --users_ == 0) {
            snmp_.reset();
            traps_.reset();
        }
    }

    int send(HWND window, ByteView packet, Ipv4 target) {
        return snmp_ && !snmp_->send({target, settings_.port(window != 0 ? SnmpPort : SnmpTrapPort)}, packet)
                   ? 0
                   : -1;
    }

    // Gives -1 if the channel has no socket or nothing waits. The datagram is off the socket
    // before it is copied, so one too long for the buffer is lost and also gives -1.
    int read(Channel channel, ByteSpan buffer, tagNETADDR& sender) {
        UdpSocket* const socket = channel == SnmpChannel ? snmp_.get() : traps_.get();
        const auto datagram = socket ? socket->receive() : std::nullopt;
        if (!datagram)
            return -1;
        // One notification may stand for several datagrams, so after each read the window hears of
        // those still waiting on either socket.
        announce();
        sender = tagNETADDR::fromIp(datagram->from.address);
        return ByteWriter(buffer).bytes(datagram->data).ok() ? static_cast<int>(datagram->data.size()) : -1;
    }

    Ipv4 bindAddress() const { return settings_.bindAddress; }

private:
    /// Announces again for as long as datagrams wait, so a notification dropped as busy loses none.
    void announce() {
        if (!(snmp_ && snmp_->readable()) && !(traps_ && traps_->readable()))
            return;
        // At most one notification is in the queue at a time, however many datagrams arrive.
        if (!isMessageQueued(window_, WM_XLTR_WS_PKTRCVD))
            postMessage(window_, WM_XLTR_WS_PKTRCVD);
        // A single reminder is pending at a time. After 200 ms it clears the flag and announces
        // again, which sets the next reminder if something is still unread and otherwise ends the
        // chain.
        if (std::exchange(reminderSet_, true))
            return;
        // The reminder may fire after the link is gone, so it holds a weak pointer. This needs the
        // link to be owned by a shared_ptr; otherwise lock would give null and the reminders would
        // do nothing.
        callLater(announceAgainAfter, [weak = weak_from_this()] {
            if (const auto self = weak.lock()) {
                self->reminderSet_ = false;
                self->announce();
            }
        });
    }

    HWND window_ = 0;
    SocketSettings settings_;
    std::unique_ptr<UdpSocket> snmp_;
    std::unique_ptr<UdpSocket> traps_;
    int users_ = 0;
    bool reminderSet_ = false;
};

UdpLink& link() {
    return taskState<UdpLink>();
}

int init(bool receiveTraps, HWND window) {
    return link().open(receiveTraps, window);
}

void deinit(bool) {
    link().close();
}

int send(HWND window, uint32_t, ByteView packet, const tagNETADDR& target) {
    return link().send(window, packet, target.ip());
}

int read(HWND, Channel channel, ByteSpan buffer, tagNETADDR& sender) {
    return link().read(channel, buffer, sender);
}

/// A datagram leaves at once, so there is never a send to take back.
void cancel(HWND, uint32_t) {}

std::optional<Ipv4> hostByName(const std::string& name) {
    return network().resolve(name);
}

tagNETADDR ownAddress() {
    // A configured bind address wins. Without one, the computer's own name is resolved, and
    // anyAddress is the result if that fails.
    const Ipv4 bound = link().bindAddress();
    return tagNETADDR::fromIp(bound != anyAddress ? bound
                                                  : hostByName(network().hostName()).value_or(anyAddress));
}

bool echo(const tagNETADDR& target, int patience) {
    struct Refusal {
        bool reported = false;
    };
    const auto request = network().sendEcho(link().bindAddress(), target.ip());
    // The flag is kept per task, so repeated echo calls print the hint once.
    if (!request && !std::exchange(taskState<Refusal>().reported, true))
        printError("Echo requests are not permitted: this needs CAP_NET_RAW, or the user's group in "
                   "net.ipv4.ping_group_range.\n");
    return request && pumpUntil([&] { return request->answered(); }, patience * 100ms);
}

}

void registerUdpAdapters() {
    // The names differ from adapter to adapter, but the functions behind them are the same.
    for (const AdapterNames& names : {winSockAdapter, netManageAdapter, novellIpAdapter})
        registerModule({names.library,
                        {{names.init, &init},
                         {names.deinit, &deinit},
                         {names.send, &send},
                         {names.read, &read},
                         {names.cancel, &cancel},
                         {names.ownAddress, &ownAddress},
                         {names.hostByName, &hostByName},
                         {names.echo, &echo}}});
}

}
