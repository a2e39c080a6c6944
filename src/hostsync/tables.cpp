// Changes to the two tables.
#include "hostsync/tables.h"

#include "platform/clock.h"
#include "services/core/address_text.h"
#include "services/core/nmcore.h"
#include "services/devdb/agntbook.h"

#include <fmt/format.h>

namespace norvessa::hostsync {

// Works on its own copy, so the writer and time set here never reach the caller's object.
// Everything stored through here carries HOSTLINK's mark; updatePlatformName has to go round it to
// keep an object marked as the platform's. The event is signalled only once the object is stored.
void writeObject(Context& context, tagHXOBJECTREC object) {
    object.writer = WrittenByHostlink;
    object.time = calendarTime();
    if (context.host.putObject(object))
        bSignalHostEvent(hostRecordsChangedEvent);
}

// Changes only what the object knows: an empty name leaves the stored one, and the class is
// written on an add alone, so a later modify can't alter it.
void storeAttributes(Context& context, DEVRECID record, DbChange change, const tagHXOBJECTREC& object) {
    if (change == DBCHG_ADD && !object.type.empty())
        vSetDevAttr(context.db, record, DA_CLASS, object.type.view());
    if (!object.name.empty())
        vSetDevAttr(context.db, record, DA_NAME, object.name.view());
    // With another flag, such as AgentUnidentified, the stored finding stays.
    if (object.agentFlag == AgentAdvanced || object.agentFlag == AgentOrdinary)
        vSetDevAttr(context.db, record, DA_AGENTFLAG, object.agentFlag);
}

void changePollTable(Context& context, DbChange change, const tagHXOBJECTREC& object) {
    const HDEVDB db = context.db;
    const tagPOLLREQ request{object.address, vGetPollInterval(db, object.address),
                             vGetPollMethod(db, object.address)};
    const auto put = [&](DbChange code) {
        return bPutPollRequests(db, HX_TABLES_READY, code, {&request, 1});
    };
    // An add or modify takes two puts, first under its own code and then as DBCHG_POLLOFF. If
    // either fails, nothing is logged and no attributes are stored.
    if (!put(change) || (change != DBCHG_DELETE && !put(DBCHG_POLLOFF)))
        return;
    outputDebugString(fmt::format("{} Device={} to Device Poll Table\n",
                                  change == DBCHG_ADD      ? "Add"
                                  : change == DBCHG_DELETE ? "Delete"
                                                           : "Modify",
                                  object.address.text()));
    // After an add the record is the last one in the poll table; a modify has to look it up by
    // address.
    if (change != DBCHG_DELETE)
        storeAttributes(context,
                        change == DBCHG_ADD ? lGetLastPollRec(db) : lGetDevRecByNetAddr(db, object.address),
                        change, object);
}

// The first entry in list order wins. A list that can't be read counts as an empty one, so callers
// can't tell the two apart.
tagNETADDR findRepresentative(const Context& context, const tagNETADDR& address) {
    for (const tagREPNMMREC& nmm : readRepNmmList(context.db).value_or(std::vector<tagREPNMMREC>()))
        if (bSameNetwork(nmm.address, address, context.mask))
            return nmm.address;
    return {};
}

void recordRepresentative(Context& context, const tagNETADDR& address, const tagNETADDR& nmm) {
    tagHXQUEUEREC request;
    // A network without a queue record on the platform ends here: no object is written and no
    // event posted.
    if (!context.host.bReadHostQueue(networkPart(address, context.mask), request))
        return;
    request.representative = nmm;
    request.change = DBCHG_MODIFY;
    if (!context.host.bWriteHostQueue(request, DBCHG_MODIFY) || nmm.empty())
        return;

    tagHXOBJECTREC object{.address = nmm};
    if (context.host.bReadHostObject(nmm, object))
        object.change = DBCHG_MODIFY;
    else if (std::string name; bGetNodeName(context.db, nmm, name))
        object.name = name;
    object.agentFlag = AgentAdvanced;
    object.type = "BOX";
    writeObject(context, object);
    // The block is given up only after the event that carries its handle is posted; if posting
    // fails, it is still owned here.
    if (GlobalBlock block = GlobalBlock::copyOf(bytesOf(nmm));
        bPostHostEvent(representativeAddedEvent, block.handle()))
        static_cast<void>(block.release());
}

void changeRepNmmTable(Context& context, DbChange change, const tagHXOBJECTREC& object) {
    const HDEVDB db = context.db;
    if (change == DBCHG_DELETE) {
        tagNETADDR peer;
        // The peer is looked up while the deleted NMM is still in the table, then added in its
        // place.
        const bool hasPeer = iFindRepNmmPeer(db, object.address, peer) == 1;
        if (bPutRepNmm(db, HX_TABLES_READY, DBCHG_DELETE, object.address) && hasPeer &&
            bPutRepNmm(db, HX_TABLES_READY, DBCHG_ADD, peer))
            recordRepresentative(context, peer, peer);
        return;
    }
    // Keeps the table at one NMM per network: if a first one is listed, a second on the same
    // network only gets its attributes stored.
    if (change == DBCHG_ADD && findRepresentative(context, object.address).empty() &&
        bPutRepNmm(db, HX_TABLES_READY, DBCHG_ADD, object.address)) {
        outputDebugString(fmt::format("Add Device={} to RepNMM Table\n", object.address.text()));
        recordRepresentative(context, object.address, object.address);
    }
    // Also for an NMM that stays off the table, so that it can take over later.
    storeAttributes(context, findOrAddDevice(db, object.address), change, object);
}

}
