// Instances between index fields and sub-identifiers.
#include "translator/instances.h"

namespace norvessa::xltr {
namespace {

using enum FieldType;

constexpr size_t macLength = sizeof(MacAddress);

/// The size of a ShortOid index counts sub-identifiers, not bytes.
std::optional<ByteSpan> indexField(ByteSpan input, const tagSVCENTRY& entry) {
    return fieldAt(input, entry.offset, entry.type == ShortOid ? entry.size * sizeof(uint16_t) : entry.size);
}

size_t addressLength(ByteView field) {
    return tagNETADDR{ByteReader(field).u8()}.bytes().size();
}

void appendDotted(std::string_view text, Oid& instance) {
    for (size_t i = 0; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        uint32_t& number = instance.emplace_back();
        for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
            number = number * 10 + (text[i] - '0');
    }
}

/// Hands out the sub-identifiers of an answer's instance.
class InstanceReader {
public:
    explicit InstanceReader(std::span<const uint32_t> instance) : rest_(instance) {}

    uint32_t peek() const { return rest_.empty() ? 0 : rest_.front(); }

    /// Stores `count` of them, `width` bytes each. One above `largest` gives `tooLarge`.
    XltrResult store(size_t count, size_t width, ByteSpan field, uint32_t largest = UINT32_MAX,
                     XltrResult tooLarge = XltrResult::Success) {
        if (field.size() / width < count)
            return XltrResult::IndexFieldTooSmall;
        for (size_t i = 0; i < count; ++i, rest_ = rest_.subspan(1)) {
            if (rest_.empty())
                return XltrResult::InstanceTooShort;
            if (rest_.front() > largest)
                return tooLarge;
            writeUnsigned(field.subspan(i * width, width), rest_.front());
        }
        return XltrResult::Success;
    }

private:
    std::span<const uint32_t> rest_;
};

/// How many sub-identifiers the object's other index fields leave to its text field.
std::optional<size_t> shareOfText(const Object& object, size_t total, ByteSpan input, AddrFamily trapSide) {
    size_t taken = 0;
    for (const Entry& entry : object.index) {
        switch (entry.type) {
        case Text: break;
        case Mac: taken += macLength; break;
        case Octets:
        case ShortOid:
        case Opaque:
        case Counted:
        case CountedImplied: taken += entry.size; break;
        case Address:
        case AddressOctets:
            taken += trapSide ? tagNETADDR{trapSide}.bytes().size()
                              : addressLength(indexField(input, entry).value_or(ByteSpan()));
            break;
        default: ++taken;
        }
    }
    return taken <= total ? std::optional(total - taken) : std::nullopt;
}

XltrResult storeIndex(FieldType type, ByteSpan field, InstanceReader& reader, AddrFamily trapSide) {
    if (trapSide != FamilyNone && (type == Enumeration || type == AddressOctets))
        return XltrResult::BadIndexType;
    switch (type) {
    case Integer:
    case Enumeration:
    case Counter:
    case TimeTicks:
        if (!isIntegerWidth(field.size()))
            return XltrResult::BadIntegerWidth;
        return reader.store(1, field.size(), field, field.size() == 1 ? UINT8_MAX : UINT32_MAX,
                            XltrResult::IntegerTooLarge);
    case Octets:
    case CountedImplied: return reader.store(field.size(), 1, field, UINT8_MAX, XltrResult::NotOctets);
    case Address:
    case AddressOctets:
        if (field.empty())
            return XltrResult::IndexFieldTooSmall;
        if (trapSide != FamilyNone)
            field[0] = trapSide;
        return reader.store(addressLength(field), 1, field.subspan(1), UINT8_MAX, XltrResult::BadAddress);
    case Mac: return reader.store(macLength, 1, field, UINT8_MAX, XltrResult::BadAddress);
    case ShortOid:
        return reader.store(field.size() / sizeof(uint16_t), sizeof(uint16_t), field, UINT16_MAX,
                            XltrResult::OidTooLong);
    case Counted: return reader.store(size_t{reader.peek()} + 1, 1, field, UINT8_MAX, XltrResult::NotOctets);
    default: return XltrResult::BadIndexType;
    }
}

tagNETADDR comparableAddress(ByteView field) {
    std::array<uint8_t, sizeof(tagNETADDR)> record{};
    ByteWriter(record).bytes(field.first(std::min(field.size(), record.size())));
    auto address = std::bit_cast<tagNETADDR>(record);
    address.family = address.family == FamilyIpx ? FamilyIpx : FamilyIp;
    return address;
}

XltrResult testPair(FieldType type, ByteView index, ByteView end) {
    const auto verdict = [](bool past) { return past ? XltrResult::EmptyRange : XltrResult::Success; };
    const auto compareBytes = [&](size_t length) {
        if (length > index.size() || length > end.size())
            return XltrResult::OutOfBounds;
        return verdict(std::ranges::lexicographical_compare(end.first(length), index.first(length)));
    };
    switch (type) {
    case Integer:
    case Enumeration:
    case Counter:
    case TimeTicks:
        if (!isIntegerWidth(index.size()) || !isIntegerWidth(end.size()))
            return XltrResult::UnusableType;
        return verdict(readUnsigned(index) > readUnsigned(end));
    case Octets:
    case Mac: return compareBytes(index.size());
    case Address:
    case AddressOctets: return verdict(comparableAddress(index) > comparableAddress(end));
    case Counted:
    case CountedImplied: return compareBytes(ByteReader(index).u8() + 1);
    default: return XltrResult::WrongType;
    }
}

}

XltrResult appendIndex(const tagSVCENTRY& entry, ByteSpan input, Operation operation, Oid& instance) {
    const auto field = indexField(input, entry);
    if (!field)
        return XltrResult::OutOfBounds;
    ByteReader reader(*field);
    const auto append = [&](size_t count, size_t width) {
        for (; count > 0 && reader.ok(); --count)
            instance.push_back(readUnsigned(reader.bytes(width)));
    };
    switch (entry.type) {
    case Integer:
    case Enumeration:
    case Counter:
    case TimeTicks:
        if (!isIntegerWidth(entry.size))
            return XltrResult::UnusableType;
        append(1, entry.size);
        break;
    case Octets: append(entry.size, 1); break;
    case Text:
        operation == Operation::Walk ? append(entry.packedSize, sizeof(uint32_t))
                                     : appendDotted(asText(*field), instance);
        break;
    case Address:
    case AddressOctets: append(addressLength(reader.bytes(1)), 1); break;
    case Mac: append(macLength, 1); break;
    case ShortOid: append(entry.size, sizeof(uint16_t)); break;
    case Counted: append(ByteReader(reader).u8() + 1, 1); break;
    case CountedImplied: append(reader.u8(), 1); break;
    default: return XltrResult::BadIndexType;
    }
    return reader.ok() ? XltrResult::Success : XltrResult::OutOfBounds;
}

XltrResult storeInstance(ServiceTemplate& form, Object& object, std::span<const uint32_t> instance,
                         ByteSpan input, AddrFamily trapSide) {
    if (object.entry.kind == EntryKind::Scalar)
        return XltrResult::Success;
    InstanceReader reader(instance);
    for (Entry& entry : object.index) {
        const auto field = indexField(input, entry);
        if (!field)
            return XltrResult::OutOfBounds;
        XltrResult result = XltrResult::InstanceTooShort;
        if (entry.type != Text) {
            result = storeIndex(entry.type, *field, reader, trapSide);
        } else if (const auto count = shareOfText(object, instance.size(), input, trapSide)) {
            result = reader.store(*count, sizeof(uint32_t), *field);
            entry.packedSize = failed(result) ? entry.packedSize : static_cast<uint16_t>(*count);
            form.writeBack(entry);
        }
        if (failed(result))
            return result;
    }
    return XltrResult::Success;
}

XltrResult testRange(const ServiceTemplate& form, const Object& object, ByteSpan input) {
    for (size_t i = 0; i < std::min(object.index.size(), form.rangeEnds.size()); ++i) {
        const auto index = fieldOf(input, object.index[i]);
        const auto end = fieldOf(input, form.rangeEnds[i]);
        const XltrResult result =
            index && end ? testPair(object.index[i].type, *index, *end) : XltrResult::OutOfBounds;
        if (failed(result))
            return result;
    }
    return XltrResult::Success;
}

}
