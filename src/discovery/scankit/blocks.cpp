// Name lists in global blocks.
#include "discovery/scankit/blocks.h"

namespace norvessa::scankit {

std::optional<Texts> namesIn(HGLOBAL block, size_t count, NameLayout layout) {
    const Locked locked(block);
    ByteReader reader(locked.bytes());
    Texts names;
    while (names.size() < count && reader.ok())
        names.push_back(layout.inSlots ? reader.text(layout.longest + 1) : reader.terminatedText());
    return reader.ok() ? std::optional(names) : std::nullopt;
}

GlobalBlock blockOfNames(const Texts& names, NameLayout layout, SourcePlace place) {
    GlobalBlock block = GlobalBlock::allocate(names.size() * (layout.longest + 1), place);
    const Locked locked = block.lock();
    ByteWriter writer(locked.bytes());
    for (const std::string& name : names)
        writer.text(name, (layout.inSlots ? layout.longest : name.size()) + 1);
    return block;
}

}
