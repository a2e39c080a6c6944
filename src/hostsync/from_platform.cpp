// The full synchronisation: the platform's requests and objects go to the suite.
#include "hostsync/synchroniser.h"
#include "hostsync/tables.h"
#include "platform/clock.h"
#include "services/devdb/agntbook.h"

namespace norvessa::hostsync {

void Synchroniser::takeRequest(tagHXQUEUEREC request) {
    if (request.change == DBCHG_DELETE && context_.host.bWriteHostQueue(request, DBCHG_DELETE))
        work_.networks().finish(request.address);
    if (request.change != DBCHG_ADD)
        return;
    const bool checksNamed = request.withoutAgent == 0 && !request.representative.empty();
    const tagNETADDR known = checksNamed ? tagNETADDR{} : findRepresentative(context_, request.address);
    if (known.empty())
        return work_.networks().add(request);
    request.representative = known;
    request.withoutAgent = 0;
    request.change = DBCHG_MODIFY;
    static_cast<void>(
        context_.host.bWriteHostQueue(request, DBCHG_MODIFY)); // A failure is reported for the whole pass.
}

void Synchroniser::removeObject(const tagHXOBJECTREC& object) {
    const HDEVDB db = context_.db;
    work_.forget(object.address);
    // Its record may stay, but it is no longer one that could take over as representative.
    vSetDevAttr(db, lGetDevRecByNetAddr(db, object.address), DA_AGENTFLAG, AgentUnidentified);
    if (lGetPollRecByNetAddr(db, HX_TABLES_READY, object.address) != 0)
        changePollTable(context_, DBCHG_DELETE, object);
    else if (lGetRepNmmRecByNetAddr(db, object.address) != 0)
        changeRepNmmTable(context_, DBCHG_DELETE, object);
    else
        vDeleteDevByNetAddr(db, object.address);
}

/// False when the object has to be identified first.
bool Synchroniser::addObject(const tagHXOBJECTREC& object) {
    const HDEVDB db = context_.db;
    const bool ipBox = object.type.view() == "BOX" && object.address.family == FamilyIp;
    if (lGetPollRecByNetAddr(db, HX_TABLES_READY, object.address) != 0) {
        changePollTable(context_, DBCHG_MODIFY, object);
    } else if (lGetRepNmmRecByNetAddr(db, object.address) != 0) {
        changeRepNmmTable(context_, DBCHG_MODIFY, object);
    } else if (!ipBox || object.agentFlag == AgentOrdinary) {
        changePollTable(context_, DBCHG_ADD, object);
    } else if (object.agentFlag == AgentAdvanced) {
        changeRepNmmTable(context_, DBCHG_ADD, object);
    } else {
        storeAttributes(context_, findOrAddDevice(db, object.address), DBCHG_ADD, object);
        work_.addDevice(object, false);
        return false;
    }
    return true;
}

void Synchroniser::announce(const tagHXOBJECTREC& object) {
    const bool box = object.type.view() == "BOX";
    if (!context_.tablesReady || (!box && object.type.view() != "BRIDGE"))
        return;
    if (const DESCRECID record = lFindDescRec(context_.db, object.address)) {
        vMarkDescRec(object.address, DescMarked);
        postMessage(HWND_BROADCAST, WM_QNDX_DB_CHANGE, box ? KindBox : KindBridge, record);
    }
}

void Synchroniser::takeObject(tagHXOBJECTREC object) {
    bool applied = true;
    if (object.change == DBCHG_DELETE) {
        removeObject(object);
    } else {
        applied = addObject(object);
        announce(object);
    }
    // Applied again at the next start, it would turn polling off or delete a device that has come back.
    if (applied && context_.host.bReadHostObject(object.address, object))
        writeObject(context_, object);
}

void Synchroniser::synchronise() {
    if (!context_.tablesReady)
        context_.showStatus(Text::Synchronizing);
    const uint32_t started = calendarTime();
    // What was written in the second of the last synchronisation may have come after it.
    const auto isNew = [&](const auto& record) {
        return record.writer == WrittenByPlatform && record.time >= lastSynchronisation_ &&
               context_.isEnabled(record.address);
    };
    const bool done = context_.withAccess(Flow::ToSuite, [&] {
        tagHXQUEUEREC request;
        for (bool more = context_.host.bFirstHostQueue(request); more;
             more = context_.host.bNextHostQueue(request))
            if (isNew(request) && request.address.family == FamilyIp)
                takeRequest(request);
        tagHXOBJECTREC object;
        for (bool more = context_.host.bFirstHostObject(object); more;
             more = context_.host.bNextHostObject(object))
            if (isNew(object))
                takeObject(object);
    });
    context_.hideStatus();
    if (done)
        lastSynchronisation_ = started;
    synchronisationOwed_ = !done; // The platform's records that were read are still new to the next one.
    if (work_.hasWork())
        context_.requestPass();
}

}
