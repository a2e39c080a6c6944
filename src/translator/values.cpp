// Values between fields and variable bindings.
#include "translator/values.h"

namespace norvessa::xltr {
namespace {

using enum FieldType;

/// A counted field starts with its room and its length, a u16 each.
constexpr size_t countedHeader = 4;
// The counted OID types have their count at this offset too, behind the room; a ShortOid starts
// with its count.
constexpr size_t lengthOffset = 2;

// The tag that a field type expects in an answer or a trap. OpaqueToSend has none here, so
// checkTag refuses it, although valueOfField can send it.
std::optional<SnmpTag> tagOf(FieldType type) {
    switch (type) {
    case Integer:
    case Enumeration:
    case Unsigned: return SnmpTag::Integer;
    case Octets:
    case Text:
    case Mac:
    case AddressOctets:
    case Counted:
    case CountedText:
    case CountedImplied: return SnmpTag::OctetString;
    case Address: return SnmpTag::IpAddress;
    case ShortOid:
    case CountedOid:
    case CountedLongOid: return SnmpTag::ObjectId;
    case Counter: return SnmpTag::Counter;
    case Gauge: return SnmpTag::Gauge;
    case TimeTicks: return SnmpTag::TimeTicks;
    case Opaque: return SnmpTag::Opaque;
    default: return std::nullopt;
    }
}

// The result of tagOf is used without a test, so each type that valueOfField passes here must have
// a tag.
std::optional<SnmpValue> numberOfField(FieldType type, ByteView field) {
    if (!isIntegerWidth(field.size()))
        return std::nullopt;
    const uint32_t raw = readUnsigned(field);
    // Shifting up and back down as a signed number extends the sign: the single byte 0xFF has 24
    // unused bits, becomes 0xFF000000 and comes back as -1. A four-byte field is shifted by 0.
    const int unusedBits = 32 - 8 * static_cast<int>(field.size());
    const SnmpTag tag = *tagOf(type);
    return tag == SnmpTag::Integer ? SnmpValue::integer(static_cast<int32_t>(raw << unusedBits) >> unusedBits)
                                   : SnmpValue{tag, raw};
}

// The first byte is the family, which sets how many address bytes follow. An IPX address travels
// as an octet string; the IpAddress tag is for IP alone.
std::optional<SnmpValue> addressOfField(ByteView field) {
    ByteReader reader(field);
    const uint8_t family = reader.u8();
    const ByteView bytes = reader.bytes(tagNETADDR{family}.bytes().size());
    if (!reader.ok() || (family != FamilyIp && family != FamilyIpx))
        return std::nullopt;
    return SnmpValue::octets(bytes, family == FamilyIp ? SnmpTag::IpAddress : SnmpTag::OctetString);
}

/// A ShortOid is sent from the layout in which it is received, so that a value read can be set again.
std::optional<SnmpValue> oidOfField(FieldType type, ByteView field) {
    ByteReader reader(field, type == ShortOid ? 0 : lengthOffset);
    Oid oid;
    // The count comes from the field and may be too large. Testing the reader on each turn stops
    // the loop at the end of the field, and the result is then nothing rather than a shortened
    // OID.
    for (int count = reader.u16(); count > 0 && reader.ok(); --count)
        oid.push_back(type == CountedLongOid ? reader.u32() : reader.u16());
    return reader.ok() ? std::optional(SnmpValue::objectId(std::move(oid))) : std::nullopt;
}

std::optional<SnmpValue> countedOfField(SnmpTag tag, ByteView field) {
    ByteReader reader(field, lengthOffset);
    const size_t length = reader.u16();
    // A length beyond the field is cut to what is there: 50 in a field with 20 data bytes sends
    // 20. The room before it is not looked at.
    const ByteView bytes = reader.bytes(std::min(length, reader.remaining()));
    return reader.ok() ? std::optional(SnmpValue::octets(bytes, tag)) : std::nullopt;
}

std::optional<SnmpValue> octetsOfField(const Object& object, ByteView field, ByteSpan values,
                                       uint8_t targetFamily) {
    const FieldType type = object.entry.type;
    // Text is sent with its terminating zero: "abc" in a field of 10 sends 4 bytes. When no zero
    // is found, the whole field goes.
    size_t length = type == Text            ? std::min(untilNul(asText(field)).size() + 1, field.size())
                    : type == AddressOctets ? tagNETADDR{targetFamily}.bytes().size()
                                            : field.size();
    // An object with a length field takes its length from there, whatever the type suggested. More
    // than 32767, or a width that is not an integer's, gives no value.
    if (object.length) {
        const auto lengthField = fieldOf(values, *object.length);
        if (!lengthField || !isIntegerWidth(lengthField->size()) || readUnsigned(*lengthField) > INT16_MAX)
            return std::nullopt;
        length = readUnsigned(*lengthField);
    }
    // AddressOctets are taken from the second byte on. A length that runs past the field fails the
    // reader and gives no value.
    ByteReader reader(field, type == AddressOctets ? 1 : 0);
    const ByteView bytes = reader.bytes(length);
    return reader.ok() ? std::optional(SnmpValue::octets(bytes)) : std::nullopt;
}

/// Whether an answer's number fits an integer field of 1, 2 or 4 bytes.
bool numberFits(const SnmpValue& value, bool signedField, size_t width) {
    // The number of values that the width can hold. For one byte it is 256, so a signed field
    // takes -128 to 127 and an unsigned one 0 to 255. Four bytes need the 64-bit type, as 2 to the
    // 32nd does not fit 32 bits.
    const int64_t span = int64_t{1} << 8 * width;
    // A four-byte field takes any 32-bit INTEGER, a negative one into an unsigned field too.
    const bool wraps = width == sizeof(uint32_t) && value.tag == SnmpTag::Integer;
    const int64_t lowest = signedField || wraps ? -span / 2 : 0;
    const int64_t highest = (signedField ? span / 2 : span) - 1;
    return value.number >= lowest && value.number <= highest;
}

XltrResult storeNumber(const SnmpValue& value, bool signedField, ByteSpan field) {
    if (!isIntegerWidth(field.size()))
        return XltrResult::BadIntegerWidth;
    if (!numberFits(value, signedField, field.size()))
        return XltrResult::IntegerTooLarge;
    // The cast keeps the two's complement bits, so -1 accepted into an unsigned four-byte field is
    // stored as 0xFFFFFFFF.
    writeUnsigned(field, static_cast<uint32_t>(value.number));
    return XltrResult::Success;
}

XltrResult cutIf(bool cut) {
    return cut ? XltrResult::ValueCut : XltrResult::Success;
}

XltrResult storeOctets(const Object& object, ByteView bytes, ByteSpan field, ByteSpan values) {
    const size_t length = std::min(bytes.size(), field.size());
    ByteWriter(field).bytes(bytes.first(length));
    // The count is that of the bytes stored, not of those received, so it stays within the field
    // after a cut. Failing to write it outweighs the cut in the result.
    const XltrResult counted =
        object.length ? writeCount(values, *object.length, length) : XltrResult::Success;
    return failed(counted) ? counted : cutIf(length < bytes.size());
}

XltrResult storeText(ByteView bytes, ByteSpan field) {
    if (field.empty())
        return XltrResult::OutOfBounds;
    // One byte is kept for the zero: a field of 8 takes 7 characters, so "router-1" is stored as
    // "router-" and reported as cut. The empty field was refused before, as the subtraction would
    // wrap.
    const size_t length = std::min(bytes.size(), field.size() - 1);
    ByteWriter(field).bytes(bytes.first(length)).u8(0);
    return cutIf(length < bytes.size());
}

XltrResult storeAddress(ByteView bytes, ByteSpan field) {
    const tagNETADDR address = tagNETADDR::fromBytes(bytes);
    if (address.family != FamilyNone)
        return ByteWriter(field).u8(address.family).bytes(bytes).ok() ? XltrResult::Success
                                                                      : XltrResult::OutOfBounds;
    // Bytes that form no known address are padded with zeros or shortened to the size of an
    // address without its family. They go in behind the family byte, which keeps its old value,
    // and the result is ValueCut.
    Bytes padded = toBytes(bytes);
    padded.resize(sizeof(tagNETADDR) - 1);
    return ByteWriter(field, 1).bytes(padded).ok() ? XltrResult::ValueCut : XltrResult::OutOfBounds;
}

XltrResult storeCounted(ByteView bytes, bool terminated, ByteSpan field) {
    if (field.size() < countedHeader + terminated)
        return XltrResult::OutOfBounds;
    // The room counts the terminating zero but the length does not. A CountedText field of 20
    // bytes has a room of 16 and takes up to 15 bytes of text.
    const size_t room = field.size() - countedHeader;
    const size_t length = std::min(bytes.size(), room - terminated);
    ByteWriter(field).u16(room).u16(length).bytes(bytes.first(length)).zeros(terminated);
    return cutIf(length < bytes.size());
}

XltrResult storeOid(FieldType type, const Oid& oid, ByteSpan field) {
    const size_t width = type == CountedLongOid ? sizeof(uint32_t) : sizeof(uint16_t);
    // For the counted types this is set aside from the room. CountedLongOid sets aside 8 bytes,
    // though its room and count are a u16 each and its sub-identifiers start at offset 4.
    const size_t reserved = type == ShortOid ? 0 : 2 * width;
    if (field.size() < std::max(reserved, sizeof(uint16_t)))
        return XltrResult::OutOfBounds;
    const size_t room = field.size() - reserved;
    ByteWriter writer(field);
    if (type != ShortOid)
        writer.u16(room);
    writer.u16(oid.size());
    // The extra one stands for the count in a ShortOid: 7 sub-identifiers need 16 bytes. The
    // counted types must meet the same bound, so a CountedOid field of 24 bytes has a room of 20
    // and takes 9. Room and count are already written when this fails.
    if (room < (oid.size() + 1) * width)
        return XltrResult::OidTooLong;
    for (const uint32_t subId : oid)
        writer.bytes(bytesOf(subId).first(width));
    return XltrResult::Success;
}

}

// The field must lie within the values, and its type must be one that can be sent; otherwise there
// is no value. The target's family matters for AddressOctets only, whose length depends on it.
std::optional<SnmpValue> valueOfField(const Object& object, ByteSpan values, uint8_t targetFamily) {
    const FieldType type = object.entry.type;
    const auto field = fieldOf(values, object.entry);
    if (!field)
        return std::nullopt;
    switch (type) {
    case Integer:
    case Enumeration:
    case Unsigned:
    case Counter:
    case Gauge:
    case TimeTicks: return numberOfField(type, *field);
    case Address: return addressOfField(*field);
    case ShortOid:
    case CountedOid:
    case CountedLongOid: return oidOfField(type, *field);
    // Both opaque types are sent alike, though only Opaque can be stored.
    case OpaqueToSend:
    case Opaque: return countedOfField(SnmpTag::Opaque, *field);
    case Counted:
    case CountedText:
    case CountedImplied: return countedOfField(SnmpTag::OctetString, *field);
    case Octets:
    case Text:
    case Mac:
    case AddressOctets: return octetsOfField(object, *field, values, targetFamily);
    default: return std::nullopt;
    }
}

XltrResult checkTag(FieldType type, SnmpTag tag) {
    const auto expected = tagOf(type);
    if (!expected)
        return XltrResult::UnusableType;
    // An Address field also accepts an octet string, the form in which addressOfField sends an IPX
    // address.
    return tag == *expected || (type == Address && tag == SnmpTag::OctetString) ? XltrResult::Success
                                                                                : XltrResult::WrongType;
}

// The field's type alone decides whether the number, the bytes or the OID of the value is read, so
// a tag that does not suit it has to be turned away by checkTag first.
XltrResult storeValue(const Object& object, const SnmpValue& value, ByteSpan values) {
    const FieldType type = object.entry.type;
    const auto field = fieldOf(values, object.entry);
    if (!field)
        return XltrResult::OutOfBounds;
    switch (type) {
    case Integer:
    case Enumeration: return storeNumber(value, true, *field);
    case Unsigned:
    case Counter:
    case Gauge:
    case TimeTicks: return storeNumber(value, false, *field);
    case Octets:
    case Mac:
    case AddressOctets: return storeOctets(object, value.bytes, *field, values);
    case Text: return storeText(value.bytes, *field);
    case Address: return storeAddress(value.bytes, *field);
    case ShortOid:
    case CountedOid:
    case CountedLongOid: return storeOid(type, value.oid, *field);
    case Opaque:
    case Counted:
    case CountedText:
    // CountedText is the only counted type that gets a terminating zero.
    case CountedImplied: return storeCounted(value.bytes, type == CountedText, *field);
    default: return XltrResult::UnusableType;
    }
}

}
