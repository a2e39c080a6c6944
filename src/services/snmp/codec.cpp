// SNMPv1 on Net-SNMP's BER routines. Its own PDU parser would refuse a whole message for one unknown tag.
#include "services/snmp/codec.h"

#include <array>
#include <cstdlib>
#include <utility>

// clang-format off
#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
// clang-format on

namespace norvessa::inline services {
namespace {

constexpr size_t largestMessage = 65507;
constexpr size_t longestHeader = 8;
constexpr size_t typicalMessage = 256;
constexpr size_t typicalBindings = 4;
constexpr auto sequenceTag = static_cast<SnmpTag>(ASN_SEQUENCE | ASN_CONSTRUCTOR);

/// Without a handler of its own, the library complains about bad packets on standard error.
void silenceLibrary() {
    [[maybe_unused]] static const auto* const handler =
        netsnmp_register_loghandler(NETSNMP_LOGHANDLER_NONE, LOG_DEBUG);
}

/// The encoder's buffer, kept for the thread's next message so that encoding allocates only its result.
/// Net-SNMP's builders may have grown it with realloc; a buffer grown beyond a typical message is given back.
struct SpareBuffer {
    u_char* buffer = nullptr;
    size_t size = 0;
    ~SpareBuffer() { std::free(buffer); }
};
thread_local SpareBuffer spare;

/// Builds a message from its end towards its start in one buffer, so that a sequence's header goes in front
/// of its content once that is complete, and nothing is copied from one level to the next.
class Encoder {
public:
    Encoder() : buffer_(std::exchange(spare.buffer, nullptr)), size_(std::exchange(spare.size, 0)) {
        if (!buffer_) {
            buffer_ = static_cast<u_char*>(std::malloc(typicalMessage));
            size_ = buffer_ ? typicalMessage : 0;
        }
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;
    ~Encoder() {
        if (buffer_ && size_ <= 4 * typicalMessage && !spare.buffer) {
            spare.buffer = buffer_;
            spare.size = size_;
        } else {
            std::free(buffer_);
        }
    }

    /// Where the item that is built next will end: the mark to give to frame().
    size_t mark() const { return used_; }

    void integer(long value) {
        add([&](u_char** at, size_t* size, size_t* used) {
            return asn_realloc_rbuild_int(at, size, used, 1, ASN_INTEGER, &value, sizeof value);
        });
    }
    void unsignedNumber(SnmpTag tag, u_long value) {
        add([&](u_char** at, size_t* size, size_t* used) {
            return asn_realloc_rbuild_unsigned_int(at, size, used, 1, static_cast<u_char>(tag), &value,
                                                   sizeof value);
        });
    }
    void octets(SnmpTag tag, ByteView content) {
        ok_ = ok_ && content.size() <= largestMessage;
        static const u_char nothing = 0;
        add([&](u_char** at, size_t* size, size_t* used) {
            return asn_realloc_rbuild_string(at, size, used, 1, static_cast<u_char>(tag),
                                             content.empty() ? &nothing : content.data(), content.size());
        });
    }
    void objectId(const Oid& name) {
        ok_ = ok_ && name.size() <= longestOid;
        if (!ok_)
            return;
        oid wide[longestOid]; // Beside every request: on the stack, not on the heap.
        wide[0] = wide[1] = 0;
        std::copy(name.begin(), name.end(), wide);
        const size_t count = std::max<size_t>(name.size(), 2);
        add([&](u_char** at, size_t* size, size_t* used) {
            return asn_realloc_rbuild_objid(at, size, used, 1, ASN_OBJECT_ID, wide, count);
        });
    }
    /// Puts a header in front of what was built since `start`: a sequence, or a PDU.
    void frame(SnmpTag tag, size_t start) {
        ok_ = ok_ && used_ - start <= largestMessage;
        add([&](u_char** at, size_t* size, size_t* used) {
            return asn_realloc_rbuild_header(at, size, used, 1, static_cast<u_char>(tag), *used - start);
        });
    }
    void value(const SnmpValue& value) {
        if (value.tag == SnmpTag::Integer)
            integer(static_cast<int32_t>(value.number));
        else if (value.isNumber())
            unsignedNumber(value.tag, static_cast<uint32_t>(value.number));
        else if (value.tag == SnmpTag::ObjectId)
            objectId(value.oid);
        else
            octets(value.tag, value.bytes);
    }
    void binding(const VarBind& binding) {
        const size_t end = mark();
        value(binding.value);
        objectId(binding.name);
        frame(sequenceTag, end);
    }
    std::optional<Bytes> result() const {
        if (!ok_ || used_ > largestMessage)
            return std::nullopt;
        const u_char* const start = buffer_ + size_ - used_;
        return Bytes(start, start + used_);
    }

private:
    template <class Build>
    void add(Build build) {
        ok_ = ok_ && buffer_ && build(&buffer_, &size_, &used_);
    }

    u_char* buffer_; ///< Net-SNMP's reverse builders grow it with realloc, keeping the content at its end.
    size_t size_;
    size_t used_ = 0; ///< The bytes at the end of the buffer that hold the message so far.
    bool ok_ = true;
};

/// Takes items from the front of a range. After a failure, which all nested decoders share, it gives zeros.
class Decoder {
public:
    Decoder(ByteSpan range, bool& ok) : range_(range), ok_(ok) {}

    bool more() const { return ok_ && !range_.empty(); }
    SnmpTag nextTag() const { return more() ? static_cast<SnmpTag>(range_[0]) : SnmpTag::Null; }

    /// The content of the next item, which must have that tag.
    ByteSpan content(SnmpTag tag) {
        if (!expect(tag))
            return {};
        range_[0] = ASN_OCTET_STR; // Or the library would look into an Opaque and refuse unusual tags.
        size_t length = range_.size();
        u_char ignored;
        u_char* const start = asn_parse_header(range_.data(), &length, &ignored);
        advance(start && holds(range_, start - range_.data(), length) ? start + length : nullptr);
        return ok_ ? ByteSpan(start, length) : ByteSpan();
    }
    Decoder nested(SnmpTag tag = sequenceTag) { return {content(tag), ok_}; }
    /// None for an address of another length than four bytes, rather than one that passes for 0.0.0.0.
    std::optional<Ipv4> ipAddress() {
        const ByteSpan bytes = content(SnmpTag::IpAddress);
        return bytes.size() == sizeof(Ipv4) ? std::optional(ByteReader(bytes).u32Be()) : std::nullopt;
    }

    int32_t integer() {
        long value = 0;
        parse(SnmpTag::Integer, [&](size_t* left, u_char* tag) {
            return asn_parse_int(range_.data(), left, tag, &value, sizeof value);
        });
        return static_cast<int32_t>(value);
    }
    uint32_t unsignedNumber(SnmpTag expected) {
        u_long value = 0;
        parse(expected, [&](size_t* left, u_char* tag) {
            return asn_parse_unsigned_int(range_.data(), left, tag, &value, sizeof value);
        });
        return static_cast<uint32_t>(value);
    }
    /// The library keeps the low bits of a sub-identifier wider than its own words, and reads an empty
    /// identifier as 0, so both are judged here first: one that does not fit 32 bits fails the decoding, and
    /// an empty one has no sub-identifier.
    Oid objectId() {
        const ByteView encoded = objectIdContent();
        if (!ok_ || encoded.empty()) {
            if (ok_)
                std::ignore = content(SnmpTag::ObjectId);
            return Oid();
        }
        oid wide[longestOid + 1];
        size_t count = longestOid;
        parse(SnmpTag::ObjectId, [&](size_t* left, u_char* tag) {
            return asn_parse_objid(range_.data(), left, tag, wide, &count);
        });
        return ok_ ? Oid(wide, wide + count) : Oid();
    }
    /// The library keeps the low 32 bits of a wider number, which would pass for a smaller one. So one of
    /// more than four bytes is read here whole, as far as the library accepts it.
    int64_t number(SnmpTag tag) {
        const ByteSpan item = range_;
        const int64_t kept = tag == SnmpTag::Integer ? int64_t{integer()} : int64_t{unsignedNumber(tag)};
        if (!ok_ || (item.size() > 1 && item[1] <= sizeof(uint32_t))) // A short length that says so.
            return kept;
        size_t length = item.size();
        u_char ignored;
        const u_char* const start = ok_ ? asn_parse_header(item.data(), &length, &ignored) : nullptr;
        if (!start || length <= sizeof(uint32_t))
            return kept;
        uint64_t wide = *start & 0x80 ? ~uint64_t{0} : 0; // Two's complement, as BER has it.
        for (const u_char byte : std::span(start, length))
            wide = wide << 8 | byte;
        return static_cast<int64_t>(wide);
    }
    /// A number of the message's own, such as its request id. One that does not fit the 32 bits of its tag
    /// fails the decoding.
    int64_t ownNumber(SnmpTag tag) {
        const SnmpValue value{tag, number(tag)};
        ok_ = ok_ && value.fitsItsTag();
        return ok_ ? value.number : 0;
    }
    SnmpValue value() {
        SnmpValue value{nextTag()};
        if (value.isNumber())
            value.number = number(value.tag);
        else if (value.tag == SnmpTag::ObjectId)
            value.oid = objectId();
        else if (const ByteSpan bytes = content(value.tag); value.isBytes())
            value.bytes = toBytes(bytes);
        return value;
    }

private:
    /// The content of the next item, an identifier whose every sub-identifier fits 32 bits; it stays unread.
    ByteView objectIdContent() {
        if (!expect(SnmpTag::ObjectId))
            return {};
        size_t length = range_.size();
        u_char ignored;
        const u_char* const start = asn_parse_header(range_.data(), &length, &ignored);
        ok_ = start && holds(range_, start - range_.data(), length);
        const ByteView encoded = ok_ ? ByteView(start, length) : ByteView();
        uint64_t subIdentifier = 0;
        for (const uint8_t byte : encoded) {
            subIdentifier = subIdentifier << 7 | (byte & 0x7F);
            ok_ = ok_ && subIdentifier <= UINT32_MAX;
            if ((byte & 0x80) == 0)
                subIdentifier = 0;
        }
        return ok_ ? encoded : ByteView();
    }
    bool expect(SnmpTag tag) { return ok_ = more() && nextTag() == tag; }
    void advance(const u_char* next) {
        ok_ = next && next <= range_.data() + range_.size();
        range_ = ok_ ? range_.subspan(next - range_.data()) : ByteSpan();
    }
    template <class Parse>
    void parse(SnmpTag expected, Parse call) {
        size_t left = range_.size();
        if (u_char tag; expect(expected))
            advance(call(&left, &tag));
    }

    ByteSpan range_;
    bool& ok_;
};

/// Backwards, as the encoder builds.
void encodePduHead(Encoder& pdu, const SnmpMessage& message) {
    if (message.type != PduType::Trap) {
        for (const int32_t number : {message.errorIndex, message.errorStatus, message.requestId})
            pdu.integer(number);
        return;
    }
    pdu.unsignedNumber(SnmpTag::TimeTicks, message.timeStamp);
    pdu.integer(message.specificTrap);
    pdu.integer(message.genericTrap);
    pdu.value(SnmpValue::ipAddress(message.agentAddress.value_or(0)));
    pdu.objectId(message.enterprise);
}

void decodePduHead(Decoder& pdu, SnmpMessage& message) {
    if (message.type != PduType::Trap) {
        for (int32_t* const number : {&message.requestId, &message.errorStatus, &message.errorIndex})
            *number = static_cast<int32_t>(pdu.ownNumber(SnmpTag::Integer));
        return;
    }
    message.enterprise = pdu.objectId();
    message.agentAddress = pdu.ipAddress();
    message.genericTrap = static_cast<int32_t>(pdu.ownNumber(SnmpTag::Integer));
    message.specificTrap = static_cast<int32_t>(pdu.ownNumber(SnmpTag::Integer));
    message.timeStamp = static_cast<uint32_t>(pdu.ownNumber(SnmpTag::TimeTicks));
}

}

bool isEncodable(const VarBind& binding) {
    silenceLibrary();
    Encoder encoder;
    encoder.binding(binding);
    return encoder.result().has_value();
}

std::optional<Bytes> encodeSnmp(const SnmpMessage& message) {
    silenceLibrary();
    Encoder out;
    const size_t end = out.mark();
    for (auto binding = message.bindings.rbegin(); binding != message.bindings.rend(); ++binding)
        out.binding(*binding);
    out.frame(sequenceTag, end);
    encodePduHead(out, message);
    out.frame(static_cast<SnmpTag>(message.type), end);
    out.octets(SnmpTag::OctetString, asBytes(message.community));
    out.integer(message.version);
    out.frame(sequenceTag, end);
    return out.result();
}

std::optional<SnmpMessage> decodeSnmp(ByteView datagram) {
    silenceLibrary();
    // A copy, since the decoder marks tags in place, with room after it: the library may look at a byte or
    // two past a short item. A typical datagram is copied to the stack.
    std::array<u_char, 4 * typicalMessage> small;
    Bytes large;
    u_char* copy = small.data();
    if (datagram.size() + longestHeader > small.size()) {
        large.resize(datagram.size() + longestHeader);
        copy = large.data();
    }
    std::fill(std::copy(datagram.begin(), datagram.end(), copy), copy + datagram.size() + longestHeader, 0);
    bool ok = true;
    Decoder body = Decoder(ByteSpan(copy, datagram.size()), ok).nested();
    SnmpMessage message;
    message.bindings.reserve(typicalBindings);
    message.version = static_cast<int32_t>(body.ownNumber(SnmpTag::Integer));
    message.community = asText(body.content(SnmpTag::OctetString));
    message.type = static_cast<PduType>(body.nextTag());
    if (message.type < PduType::Get || message.type > lastPduTag)
        return std::nullopt;
    Decoder pdu = body.nested(body.nextTag());
    if (message.type >
        PduType::Report) // Its layout is not known here, so that its receiver can only drop it.
        return ok ? std::optional(std::move(message)) : std::nullopt;
    decodePduHead(pdu, message);
    for (Decoder bindings = pdu.nested(); bindings.more();) {
        Decoder pair = bindings.nested();
        message.bindings.push_back({pair.objectId(), pair.value()});
    }
    return ok ? std::optional(std::move(message)) : std::nullopt;
}

}
