// SNMPv1 messages to and from BER. The only code that calls Net-SNMP.
#pragma once

#include "platform/sockets.h"
#include "shared/oid.h"

namespace norvessa::inline services {

/// A decoded value may carry any other tag too; it then has no content.
enum class SnmpTag : uint8_t {
    Integer = 0x02,
    OctetString = 0x04,
    Null = 0x05,
    ObjectId = 0x06,
    IpAddress = 0x40,
    Counter = 0x41,
    Gauge = 0x42,
    TimeTicks = 0x43,
    Opaque = 0x44,
};

struct SnmpValue {
    SnmpTag tag = SnmpTag::Null;
    /// Integer: 32 bits, signed. Counter, Gauge, TimeTicks: 32 bits, unsigned. A decoded one may be wider,
    /// when the sender made it so.
    int64_t number = 0;
    Bytes bytes = {}; ///< OctetString, IpAddress, Opaque.
    Oid oid = {};

    static SnmpValue integer(int32_t value) { return {SnmpTag::Integer, value}; }
    static SnmpValue octets(ByteView value, SnmpTag tag = SnmpTag::OctetString) {
        return {tag, 0, toBytes(value)};
    }
    static SnmpValue text(std::string_view value) { return octets(asBytes(value)); }
    static SnmpValue objectId(Oid value) { return {SnmpTag::ObjectId, 0, {}, std::move(value)}; }
    static SnmpValue ipAddress(Ipv4 value) {
        return octets(ByteWriter().u32Be(value).data(), SnmpTag::IpAddress);
    }

    bool isNumber() const {
        return tag == SnmpTag::Integer || (tag >= SnmpTag::Counter && tag <= SnmpTag::TimeTicks);
    }
    bool isBytes() const {
        return tag == SnmpTag::OctetString || tag == SnmpTag::IpAddress || tag == SnmpTag::Opaque;
    }
    /// Whether a number lies within the 32 bits that SNMPv1 gives its tag: signed for an Integer, unsigned
    /// for the others.
    bool fitsItsTag() const {
        return tag == SnmpTag::Integer ? number >= INT32_MIN && number <= INT32_MAX
                                       : number >= 0 && number <= UINT32_MAX;
    }
    bool operator==(const SnmpValue&) const = default;
};

struct VarBind {
    Oid name;
    SnmpValue value = {};
    bool operator==(const VarBind&) const = default;
};

/// SNMPv1 sends and receives the first five; the others are decoded only so that they can be told apart.
/// A message may carry any other PDU tag up to `lastPduTag` too; only its type is then decoded.
enum class PduType : uint8_t { Get = 0xA0, GetNext, Response, Set, Trap, GetBulk, Inform, TrapV2, Report };
constexpr auto lastPduTag = static_cast<PduType>(0xBF);
enum SnmpError : int32_t {
    ErrorNone = 0,
    ErrorTooBig,
    ErrorNoSuchName,
    ErrorBadValue,
    ErrorReadOnly,
    ErrorGeneral
};
constexpr int32_t enterpriseSpecificTrap = 6;
constexpr size_t longestOid = 128;

struct SnmpMessage {
    int32_t version = 0;
    std::string community;
    PduType type = PduType::Get;
    // All but traps:
    int32_t requestId = 0;
    int32_t errorStatus = 0;
    int32_t errorIndex = 0;
    // Traps:
    Oid enterprise;
    std::optional<Ipv4> agentAddress = 0; ///< None when the trap's address is not four bytes long.
    int32_t genericTrap = 0;
    int32_t specificTrap = 0;
    uint32_t timeStamp = 0;

    std::vector<VarBind> bindings;
};

/// Nothing when BER cannot express an identifier or a value, or the message exceeds a datagram.
std::optional<Bytes> encodeSnmp(const SnmpMessage& message);
bool isEncodable(const VarBind& binding);
/// The version is reported, not judged. A number of the message's own that does not fit its 32 bits makes
/// the message undecodable: it would pass for another.
std::optional<SnmpMessage> decodeSnmp(ByteView datagram);

}
