// The block of a switch's table of switches.
#include "shared/switch_reply.h"

namespace norvessa::inline shared {

// Packs a switch's list of known switches into two memory blocks, a reply that holds the handle of
// a table, and reads such a list back. The table is a header followed by fixed-size entries.
GlobalBlock makeSwitchReply(const tagNETADDR& source, std::span<const tagNETADDR> switches) {
    const uint16_t count = std::min<size_t>(switches.size(), UINT16_MAX);
    ByteWriter out;
    out.record(tagSWITCHTABLE{source, count});
    for (const tagNETADDR& address : switches.first(count))
        out.record(tagSWITCHENTRY{.address = address});
    GlobalBlock table = GlobalBlock::copyOf(out.data());
    GlobalBlock reply = GlobalBlock::copyOf(bytesOf(tagSWITCHREPLY{.switchTable = table.handle()}));
    if (!table || !reply)
        return GlobalBlock();
    // The table leaves its own GlobalBlock only here, once both blocks exist; from now on the
    // reply carries it.
    attachBlock(reply.handle(), table.release());
    return reply;
}

std::vector<tagNETADDR> readSwitchReply(HGLOBAL reply) {
    const Locked table(readBlock<tagSWITCHREPLY>(reply).value_or(tagSWITCHREPLY{}).switchTable);
    std::vector<tagNETADDR> switches;
    for (const tagSWITCHENTRY& entry : table.asArray<tagSWITCHENTRY>(sizeof(tagSWITCHTABLE)))
        if (switches.size() < table.as<tagSWITCHTABLE>()->count)
            switches.push_back(entry.address);
    return switches;
}

}
