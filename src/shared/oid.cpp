// Object identifiers: text and record forms.
#include "shared/oid.h"

#include "platform/text.h"

#include <fmt/format.h>

namespace norvessa::inline shared {

std::optional<Oid> parseOid(std::string_view text) {
    Oid oid;
    for (const std::string& part : split(text.substr(text.starts_with('.')), '.')) {
        const auto number = parseNumber<uint32_t>(part);
        if (!number)
            return std::nullopt;
        oid.push_back(*number);
    }
    return oid;
}

std::string oidText(std::span<const uint32_t> oid) {
    return fmt::format("{}", fmt::join(oid, "."));
}

bool startsWith(std::span<const uint32_t> oid, std::span<const uint32_t> prefix) {
    return oid.size() >= prefix.size() && std::ranges::equal(oid.first(prefix.size()), prefix);
}

Oid joinOid(Oid head, const Oid& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

Oid readShortOid(ByteReader& reader) {
    Oid oid;
    for (ByteReader subIds(reader.bytes(reader.u16() * sizeof(uint16_t))); subIds.remaining() > 0;)
        oid.push_back(subIds.u16());
    return oid;
}

void writeShortOid(ByteWriter& writer, const Oid& oid) {
    writer.u16(static_cast<uint16_t>(oid.size()));
    for (const uint32_t subId : oid)
        writer.u16(static_cast<uint16_t>(subId));
}

tagXLTROID tagXLTROID::from(const Oid& oid) {
    tagXLTROID record;
    for (; record.count < std::min(oid.size(), std::size(record.subIds)); ++record.count)
        record.subIds[record.count] = static_cast<uint16_t>(oid[record.count]);
    return record;
}

Oid tagXLTROID::oid() const {
    return {subIds, subIds + std::min<size_t>(count, std::size(subIds))};
}

}
