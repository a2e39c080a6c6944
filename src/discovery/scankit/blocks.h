// The lists that SCANKIT's exports pass in global blocks, as ordinary vectors.
#pragma once

#include "platform/memory.h"

namespace norvessa::scankit {

using Texts = std::vector<std::string>;

/// Nothing when the block does not hold that many.
template <Record T>
std::optional<std::vector<T>> recordsIn(HGLOBAL block, size_t count) {
    const Locked locked(block);
    const std::span<T> records = locked.asArray<T>();
    if (records.size() < count)
        return std::nullopt;
    return std::vector<T>(records.begin(), records.begin() + count);
}

/// No block for no records.
template <Record T>
GlobalBlock blockOf(std::span<const T> records, SourcePlace place = {}) {
    return GlobalBlock::copyOf({reinterpret_cast<const uint8_t*>(records.data()), records.size_bytes()},
                               place);
}

/// How a block holds names. It always has room for as many of the longest as it holds.
struct NameLayout {
    size_t longest;
    bool inSlots = false; ///< Otherwise each name directly follows the NUL of the one before.
};
constexpr NameLayout nameList{48};

/// Nothing when the block does not hold that many.
std::optional<Texts> namesIn(HGLOBAL block, size_t count, NameLayout layout = nameList);
/// No name may be longer than the layout allows.
GlobalBlock blockOfNames(const Texts& names, NameLayout layout = nameList, SourcePlace place = {});

}
