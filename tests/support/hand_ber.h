// SNMP messages in BER written by hand, and an agent on loopback that answers with them.
#pragma once

#include "platform/sockets.h"
#include "services/snmp/codec.h"

#include <functional>
#include <system_error>

namespace norvessa::test {

// Content below 128 bytes gets a one-byte length. Anything longer gets 0x82 and two big-endian
// bytes, so 300 bytes gives 82 01 2C, and 200 gives 82 00 C8 rather than the shorter 81 C8. The
// content must stay below 65536 bytes to fit the cast.
inline Bytes ber(uint8_t tag, ByteView content) {
    ByteWriter out;
    out.u8(tag);
    if (content.size() < 0x80)
        out.u8(static_cast<uint8_t>(content.size()));
    else
        out.u8(0x82).u16Be(static_cast<uint16_t>(content.size()));
    return out.bytes(content).take();
}

inline Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

/// In the fewest bytes, as BER has it.
inline Bytes berInteger(int64_t value, uint8_t tag = 0x02) {
    Bytes bytes;
    // Goes from the lowest byte up until the rest is only sign and the front byte's top bit agrees
    // with it. 128 first gives 80, which would read as negative, so another round makes 00 80;
    // -129 gives 7F, then FF 7F. The body runs before the test, so zero still gets its one byte.
    do {
        bytes.insert(bytes.begin(), static_cast<uint8_t>(value));
        value >>= 8;
    } while (!((value == 0 && !(bytes.front() & 0x80)) || (value == -1 && (bytes.front() & 0x80))));
    return ber(tag, bytes);
}

inline Bytes berOid(const Oid& name) {
    // The first two numbers share a byte: 1.3 gives 43, or 2B. at() throws when the name has fewer
    // than two.
    Bytes bytes{static_cast<uint8_t>(name.at(0) * 40 + name.at(1))};
    // Each further number is written in base 128, highest digit first, with the top bit set on all
    // bytes but the last: 311 is 2 * 128 + 55, so 82 37.
    for (uint32_t sub : std::span(name).subspan(2)) {
        Bytes digits{static_cast<uint8_t>(sub & 0x7F)};
        for (sub >>= 7; sub != 0; sub >>= 7)
            digits.insert(digits.begin(), static_cast<uint8_t>(0x80 | (sub & 0x7F)));
        bytes.insert(bytes.end(), digits.begin(), digits.end());
    }
    return ber(0x06, bytes);
}

/// Each name with its value, given as its whole item.
using HandBindings = std::vector<std::pair<Oid, Bytes>>;

// A value goes in as given, without a check, so a test can put a malformed item in a well-formed
// list.
inline Bytes berBindings(const HandBindings& bindings) {
    Bytes list;
    for (const auto& [name, value] : bindings) {
        const Bytes binding = ber(0x30, joined({berOid(name), value}));
        list.insert(list.end(), binding.begin(), binding.end());
    }
    return ber(0x30, list);
}

// Version 0 is what SNMPv1 carries on the wire. The PDU is taken whole, so its tag and content may
// be anything.
inline Bytes berMessage(const std::string& community, const Bytes& pdu, int64_t version = 0) {
    return ber(0x30, joined({berInteger(version), ber(0x04, asBytes(community)), pdu}));
}

/// A version-1 message with a PDU of the request layout.
inline Bytes message(uint8_t pduTag, int32_t requestId, const HandBindings& bindings,
                     const std::string& community = "tarmok") {
    return berMessage(community, ber(pduTag, joined({berInteger(requestId), berInteger(0), berInteger(0),
                                                     berBindings(bindings)})));
}

/// An SNMPv1 trap PDU from 127.0.0.7 of enterprise 1.3.7.
inline Bytes trapPdu(int32_t generic, int32_t specific, const Bytes& timeStamp,
                     const HandBindings& bindings) {
    return ber(0xA4, joined({berOid({1, 3, 7}), ber(0x40, Bytes{127, 0, 0, 7}), berInteger(generic),
                             berInteger(specific), timeStamp, berBindings(bindings)}));
}

constexpr uint8_t getResponse = 0xA2;

/// Listens on 127.0.0.2:161 and sends back what `answer` makes of each request.
class HostileAgent {
public:
    using Answer = std::function<std::vector<Bytes>(const SnmpMessage& request)>;

    explicit HostileAgent(Answer answer)
        : answer_(std::move(answer)), socket_(network().open({0x7F000002, SnmpPort}, error_)) {
        if (!socket_)
            throw std::system_error(error_, "agent");
        // The handler captures this, so the agent must not be moved once it is built.
        socket_->onReadable = [this] {
            // Empties the socket on each call. A request that does not decode gets no reply; for
            // the others, an empty answer means silence, and several packets go out in order.
            while (socket_->readable())
                if (const auto datagram = socket_->receive(); const auto request = decodeSnmp(datagram->data))
                    for (const Bytes& packet : answer_(*request))
                        socket_->send(datagram->from, packet);
        };
    }

private:
    Answer answer_;
    // Declared before the socket because opening the socket writes to it during initialisation.
    std::error_code error_;
    std::unique_ptr<UdpSocket> socket_;
};

}
