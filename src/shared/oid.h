// Object identifiers.
#pragma once

#include "platform/bytes.h"

#include <optional>

namespace norvessa::inline shared {

using Oid = std::vector<uint32_t>;

constexpr uint32_t makersEnterpriseNumber = 32473;
inline const Oid makersEnterprise{1, 3, 6, 1, 4, 1, makersEnterpriseNumber};

/// Dotted decimal, with or without a leading dot.
std::optional<Oid> parseOid(std::string_view text);
std::string oidText(std::span<const uint32_t> oid);
bool startsWith(std::span<const uint32_t> oid, std::span<const uint32_t> prefix);
/// `head` followed by `tail`.
Oid joinOid(Oid head, const Oid& tail);

/// The form that records use: a u16 count, then the low 16 bits of each sub-identifier.
Oid readShortOid(ByteReader& reader);
void writeShortOid(ByteWriter& writer, const Oid& oid);

#pragma pack(push, 1)
/// That form in a field of 40 words.
struct tagXLTROID {
    uint16_t count = 0;
    uint16_t subIds[39] = {};

    /// Cut to what fits.
    static tagXLTROID from(const Oid& oid);
    Oid oid() const;
};
#pragma pack(pop)
static_assert(sizeof(tagXLTROID) == 80);

}
