// Receiving traps.
#include "probeapi/traps.h"

#include "probeapi/diagnostics.h"
#include "probeapi/probes.h"

namespace norvessa::probeapi {
namespace {

constexpr uint32_t largestLinkNumber = 100;

uint16_t kindOf(const SnmpMessage& trap) {
    if (trap.genericTrap < 0 || trap.genericTrap > enterpriseSpecificTrap)
        return TRAP_UNKNOWN;
    const bool numbered = trap.genericTrap == enterpriseSpecificTrap && trap.specificTrap >= 1 &&
                          trap.specificTrap <= TRAP_ENTERPRISE_3 - TRAP_ENTERPRISE;
    return static_cast<uint16_t>(TRAP_COLD_START + trap.genericTrap + (numbered ? trap.specificTrap : 0));
}

Entries entriesOf(const SnmpMessage& trap, uint16_t kind) {
    Entries entries;
    std::ranges::transform(trap.bindings, std::back_inserter(entries), entryFrom);
    if (entries.empty())
        return entries;
    Entry& first = entries.front();
    if (kind == TRAP_COLD_START &&
        first.attribute == 0) { // Some probes leave the ".0" off their description.
        first = entryFrom({joinOid(trap.bindings.front().name, {0}), trap.bindings.front().value});
        if (first.type != NV_TEXT)
            first = {first.attribute, first.instance};
    } else if (kind == TRAP_LINK_UP && first.row() >= 1 && first.row() <= largestLinkNumber) {
        entries.erase(entries.begin());
    }
    entries.resize(std::min<size_t>(entries.size(), NV_MAX_ENTRIES));
    return entries;
}

}

bool Traps::open(REQUESTPROC listener) {
    if (opened_)
        return fail("It is possible to register for traps only once.");
    const auto onMessage = [](int, Session*, RequestId, const tagSNMPPDU* pdu, void* self,
                              const char*) -> int {
        static_cast<Traps*>(self)->deliver(pdu->message);
        return DropRequest;
    };
    if (!sessions_.open({.callback = onMessage, .argument = this}, SnmpTrapPort))
        return fail(Fault::TrapSession);
    listener_ = listener;
    return opened_ = true;
}

void Traps::deliver(const SnmpMessage& trap) const {
    // A trap PDU in a message of a later version is no SNMPv1 trap, whatever it looks like.
    if (trap.version != 0 || trap.type != PduType::Trap || trap.community != settings_.trapCommunity ||
        !listener_)
        return;
    const uint16_t kind = kindOf(trap);
    const Entries entries = entriesOf(trap, kind);
    tagNAMEVALUE values;
    exportEntries(entries, values);
    // Unknown ones keep their places, so the count reaches the last known one, whatever stands before it.
    const auto lastKnown = std::ranges::find_if(entries.rbegin(), entries.rend(),
                                                [](const Entry& entry) { return entry.attribute != 0; });
    values.count = static_cast<uint16_t>(entries.rend() - lastKnown);
    tagPROBETARGET agent{};
    if (trap.agentAddress)
        setHost(agent, *trap.agentAddress);
    listener_(nullptr, kind, &values, &agent, trap.timeStamp, 1);
}

}
