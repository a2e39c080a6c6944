// The packet exchange of one TFTP transfer.
#include "bootcfg/server/tftp_connection.h"

#include "bootcfg/server/tftp_files.h"
#include "platform/clock.h"

namespace norvessa::bootcfg {
namespace {

// Runs the lock-step exchange of one transfer: a packet goes out, and the next must wait for the
// peer's matching answer. cn_wrt and cn_rcv advance block_ and then wait in cn_wait, which calls
// awaitPacket until the verdict is final. On the way packets from strangers are turned away, and a
// time-out repeats the packet in lastSent_. A receiver has to call cn_ack before each cn_rcv,
// because sending the acknowledgement is what starts the time-out.
constexpr size_t headerSize = 4;
constexpr Millis firstInterval = 2s;
constexpr Millis longestInterval = 30s;
constexpr int mostRetransmissions = 4;
constexpr int mostStrangers = 15;
constexpr uint32_t packetsInOneTurn = 256;

}

bool Connection::cn_wrt(ByteView block) {
    // Must come before sendNew, which writes block_ into the header. cn_ack leaves it alone and so
    // repeats the number of the block just received.
    ++block_;
    return sendNew(Opcode::Data, block) && cn_wait(Opcode::Ack);
}

bool Connection::cn_ack() {
    return sendNew(Opcode::Ack, {});
}

std::optional<ByteView> Connection::cn_rcv() {
    ++block_;
    // The header can be cut off unchecked, since judge has refused any packet shorter than that.
    return cn_wait(Opcode::Data) ? std::optional(ByteView(received_).subspan(headerSize)) : std::nullopt;
}

void Connection::cn_err(Endpoint to, TftpError code, std::string_view text) {
    // Built apart from lastSent_, so an error packet is never retransmitted.
    const Bytes packet = ByteWriter().u16Be(uint16_t(Opcode::Error)).u16Be(code).terminatedText(text).take();
    if (const auto error = server_.udp.UDP_WRITE(socket_, packet, to))
        log_.cn_inform(fmt::format("cn_err: Net write error, errno = {}", error.value()), Informational);
}

bool Connection::sendNew(Opcode opcode, ByteView data) {
    lastSent_.resize(headerSize + data.size());
    ByteWriter(lastSent_).u16Be(uint16_t(opcode)).u16Be(static_cast<uint16_t>(block_)).bytes(data);
    const bool sent = cn_send();
    // Each new packet starts with a full set of retransmissions and the short interval again.
    retransmissions_ = 0;
    interval_ = firstInterval;
    timeoutAt_ = now() + interval_;
    return sent;
}

bool Connection::cn_send() {
    const auto error = server_.udp.UDP_WRITE(socket_, lastSent_, peer_);
    if (error)
        log_.cn_inform("cn_send: Net write error", Informational);
    return !error;
}

bool Connection::cn_retrans() {
    if (++retransmissions_ > mostRetransmissions)
        return false;
    if (log_.verbose > Summary)
        server_.showActivity("TFTP ReTransmitting...");
    // The waits are 2, 4, 8, 16 and 30 seconds, so a silent peer is given up after four repeats
    // and about a minute.
    interval_ = std::min(2 * interval_, longestInterval);
    timeoutAt_ = now() + interval_;
    return cn_send();
}

bool Connection::cn_wait(Opcode opcode) {
    // Strangers are counted for each wait, not over the whole transfer.
    strangers_ = 0;
    Verdict verdict = KeepWaiting;
    while (verdict == KeepWaiting)
        verdict = awaitPacket(opcode);
    // After Failed nothing more is sent: either the peer has been told already, or the failure was
    // its own error packet.
    if (verdict == LongTimeout) {
        log_.cn_log("Long timeout occurred", NotDefined, Informational);
        cn_err(NotDefined, "timeout on receive");
    }
    if (retransmissions_ > 0 && log_.verbose > Summary)
        server_.showActivity("TFTP Transferring Data ....");
    return verdict == Expected;
}

Connection::Verdict Connection::awaitPacket(Opcode opcode) {
    // A peer that always has the next packet ready would otherwise keep the other tasks from running.
    if (++packets_ % packetsInOneTurn == 0)
        sleepFor(0ms);
    // Packets that do not count leave timeoutAt_ as it is, so a stream of them cannot put off the
    // retransmission.
    const Millis left = timeoutAt_ - now();
    const bool ready =
        left > 0ms && waitUntil([this] { return socket_.readable() || server_.stopping(); }, left);
    server_.udp.flush_bootp_requests(socket_);
    if (server_.stopping()) {
        cn_err(NotDefined, "server is shutting down");
        return Failed;
    }
    if (!ready)
        return cn_retrans() ? KeepWaiting : LongTimeout;
    auto datagram = server_.udp.UDP_BREADFROM(socket_);
    if (!datagram)
        return KeepWaiting;
    if (datagram->from != peer_)
        return turnAway(datagram->from);
    received_ = std::move(datagram->data);
    return judge(opcode);
}

Connection::Verdict Connection::turnAway(Endpoint stranger) {
    if (stranger.address != peer_.address) {
        log_.cn_inform("Received packet from bad host " + formatIpv4(stranger.address), Debug);
        cn_err(stranger, UnknownTransfer, "Sorry, wasn't talking to you!");
    } else {
        log_.cn_inform(fmt::format("Received packet on bad foreign port {:x}", stranger.port), Informational);
        cn_err(stranger, UnknownTransfer, "unexpected socket number");
    }
    // The fifteenth stranger within one wait ends the transfer; those before it only get an error
    // packet.
    if (++strangers_ < mostStrangers)
        return KeepWaiting;
    log_.cn_inform("Too many bad hosts. Restarting...", Debug);
    return LongTimeout;
}

Connection::Verdict Connection::judge(Opcode expected) {
    ByteReader packet(received_);
    const Opcode opcode{packet.u16Be()};
    // Skips well-formed packets of another kind. One too short to hold an opcode goes on to the
    // length check below.
    if (packet.ok() && opcode != expected && opcode != Opcode::Error)
        return KeepWaiting;
    const uint16_t number = packet.u16Be();
    // Stands before the length check, so even a truncated error packet ends the transfer, and it
    // gets no answer.
    if (opcode == Opcode::Error) {
        log_.cn_log(fmt::format("Error message received \"{}\"", untilNul(asText(packet.rest()))), number,
                    Informational);
        return Failed;
    }
    if (!packet.ok() || (opcode == Opcode::Data && packet.remaining() > tftpBlockSize)) {
        log_.cn_log(fmt::format("Received bad packet length {}", received_.size()), NotDefined, Debug);
        cn_err(NotDefined, "bad tftp packet length");
        return Failed;
    }
    return judgeBlock(expected, number);
}

/// A repeated acknowledgement is never answered: every later block would then be sent twice.
Connection::Verdict Connection::judgeBlock(Opcode expected, uint16_t number) {
    switch (placeOf(number)) {
    case BlockPlace::Awaited: return Expected;
    case BlockPlace::Previous:
        if (expected == Opcode::Data) // Our acknowledgement was lost.
            return cn_send() ? KeepWaiting : LongTimeout;
        return KeepWaiting;
    case BlockPlace::Older: return KeepWaiting;
    case BlockPlace::Ahead: break;
    }
    log_.cn_log(fmt::format("Received packet with unexpected block no. {}", number), IllegalOperation, Debug);
    cn_err(IllegalOperation, "block num > expected");
    return Failed;
}

/// Packets carry only the low 16 bits of a block number, which wrap around in a long transfer. A number
/// names an earlier block when it lies no more than half their range behind the awaited block, and not
/// before the first block; any other number lies ahead.
Connection::BlockPlace Connection::placeOf(uint16_t number) const {
    // There are 65536 numbers, and a block counts as earlier up to 32767 places back.
    constexpr uint64_t numbers = uint64_t{UINT16_MAX} + 1, furthestBack = numbers / 2 - 1;
    const uint64_t awaited = block_ % numbers;
    // With block_ at 65537 the awaited number is 1. A packet numbered 65535 is then 1 + 65536 -
    // 65535 = 2 behind and so Older, while number 2 is 65535 behind and so Ahead.
    const uint64_t behind = number <= awaited ? awaited - number : awaited + numbers - number;
    if (behind == 0)
        return BlockPlace::Awaited;
    // The bound by block_ matters at the start: while block 1 is awaited, number 65535 is 2
    // behind, which is before the first block, and counts as Ahead.
    if (behind > std::min(block_, furthestBack))
        return BlockPlace::Ahead;
    return behind == 1 ? BlockPlace::Previous : BlockPlace::Older;
}

}
