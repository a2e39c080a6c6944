// The poll pass and description changes: the suite's changes go to the platform.
#include "hostsync/synchroniser.h"
#include "hostsync/tables.h"
#include "platform/clock.h"
#include "platform/text.h"
#include "services/devdb/agntbook.h"

namespace norvessa::hostsync {
namespace {

// Limits the sysObjectID requests one poll pass may add, not the changes it copies.
constexpr int mostRequestsInAPass = 50;

}

/// True when the device's sysObjectID is now being asked for.
bool Synchroniser::copyChange(const tagDELTAREC& change) {
    // Starts from the platform's own record, so that fields the suite doesn't supply, such as the
    // object ID, survive the write. If there is no such record, only the address is set.
    tagHXOBJECTREC object{.address = change.address};
    context_.host.bReadHostObject(change.address, object);
    std::string name, deviceClass;
    uint16_t flag = AgentUnidentified;
    // Without both a name and an agent flag the change is not passed on, whatever its type.
    if (!vGetDevAttr(context_.db, change.device, DA_NAME, name) ||
        !vGetDevAttr(context_.db, change.device, DA_AGENTFLAG, flag))
        return false;
    vGetDevAttr(context_.db, change.device, DA_CLASS, deviceClass);
    object.change = change.type;
    object.name = name;
    object.agentFlag = flag;
    // The suite's class replaces the platform's type only if it is BOX or BRIDGE, or if the
    // platform has none. With type "HUB" and class "HOST", the type stays "HUB".
    if (deviceClass == "BOX" || deviceClass == "BRIDGE" || object.type.empty())
        object.type = deviceClass;
    writeObject(context_, object);

    if (change.type == DBCHG_DELETE)
        work_.forget(change.address);
    // A removed device, or one whose object ID the platform already has, needs no request and
    // doesn't count towards the pass's limit.
    if (change.type == DBCHG_DELETE || object.hasObjectId)
        return false;
    work_.addObjectIdRequest(change.address);
    return true;
}

bool Synchroniser::isNamedRepresentative(const tagNETADDR& address) {
    tagHXQUEUEREC request;
    for (bool more = context_.host.bFirstHostQueue(request); more;
         more = context_.host.bNextHostQueue(request))
        if (request.representative == address)
            return true;
    return false;
}

void Synchroniser::renewRepresentatives() {
    tagHXQUEUEREC request;
    for (bool more = context_.host.bFirstHostQueue(request); more;
         more = context_.host.bNextHostQueue(request)) {
        // May be empty, if no NMM in the table shares the network; the write below then records
        // that the network has none.
        const tagNETADDR nmm = findRepresentative(context_, request.address);
        if (request.address.family != FamilyIp || nmm == request.representative)
            continue;
        request.representative = nmm;
        request.withoutAgent = 0;
        static_cast<void>(context_.host.bWriteHostQueue(
            request, DBCHG_MODIFY)); // A failure is reported for the whole pass.
    }
}

void Synchroniser::pollPass() {
    // Posts the owed synchronisation again, but not while one is still queued, so that repeated
    // passes don't pile up messages.
    if (synchronisationOwed_ && !isMessageQueued(context_.window, HX_DB_CHANGED))
        postMessage(context_.window, HX_DB_CHANGED);
    int requests = 0;
    context_.withAccess(Flow::ToPlatform, [&] {
        uint32_t lastChange = 0;
        if (!bGetDeltaLogState(context_.db, lastChange) || lastChange == lastPollPass_)
            return;
        bool representativeGone = false;
        tagDELTAREC change;
        // The limit is tested before the next change is fetched. 100 changes that need no object
        // ID are all copied, while the 50th request ends the loop.
        for (bool more = bFirstDelta(context_.db, change); more;
             more = requests < mostRequestsInAPass && bNextDelta(context_.db, change)) {
            requests += copyChange(change);
            // Once one removed representative is found, the host queue isn't walked again. The
            // renewal waits until after the loop, so it runs once however many were removed.
            representativeGone =
                representativeGone || (change.type == DBCHG_DELETE && isNamedRepresentative(change.address));
        }
        if (representativeGone)
            renewRepresentatives();
    });
    lastPollPass_ = calendarTime();
    // The requests were only queued above; a pass over the work lists sends them.
    if (requests > 0)
        context_.requestPass();
}

void Synchroniser::updatePlatformName(const tagNETADDR& address, const std::string& deviceName) {
    tagHXOBJECTREC object;
    if (!context_.host.bReadHostObject(address, object) || object.change == DBCHG_DELETE)
        return;
    // The device's name comes first, then the name the platform already has, then the address as
    // text, so the name is empty only if the address has no text.
    const std::string name = !deviceName.empty()   ? deviceName
                             : object.name.empty() ? address.text()
                                                   : object.name.str();
    // Names that differ only in case count as equal, so nothing is written or signalled for them.
    if (equalsNoCase(name, object.name.view()))
        return;
    object.name = name;
    // An object that waits for its identification stays the platform's change, to be taken up after a
    // restart.
    if (object.writer == WrittenByPlatform && context_.host.putObject(object)) {
        // This branch bypasses writeObject, which would change the writer, so it must signal the
        // event itself.
        bSignalHostEvent(hostRecordsChangedEvent);
        return;
    }
    object.change = DBCHG_MODIFY;
    writeObject(context_, object);
}

void Synchroniser::applyDescription(ObjectKind kind, DESCRECID record) {
    const HDEVDB db = context_.db;
    tagHXOBJECTREC object;
    std::string name, deviceClass;
    // The seek must succeed before the reads below, as they use the current device record that it
    // sets.
    if (!bGetDescField(db, record, DA_NETADDR, object.address) || iSeekDevByNetAddr(db, object.address) != 1)
        return;
    vGetDevAttr(db, lGetCurrentDevRec(db), DA_NAME, name);
    vGetDevAttr(db, lGetCurrentDevRec(db), DA_CLASS, deviceClass);
    object.name = name;
    object.type = kind == KindFlatNetwork ? "BOX" : deviceClass;
    // Only a box is asked for its state. A state beyond DescAdvanced leaves the agent flag at its
    // default, so this test depends on the order of the DescState values.
    if (const DescState state = kind == KindBox ? iGetDescState(db, object.address) : DescUnknown;
        state <= DescAdvanced)
        object.agentFlag = state == DescAdvanced ? AgentAdvanced : AgentOrdinary;

    // A flat network's device is queued as described by the operator, and finishDevice writes to
    // the platform once it is identified. For other kinds only the name is brought up to date, at
    // once.
    if (kind == KindFlatNetwork) {
        work_.addDevice(object, true);
        work_.networks().searchAgain(object.address);
        context_.requestPass();
    } else {
        updatePlatformName(object.address, name);
    }
    // Zero means the device isn't in the poll table; a description change never adds it there.
    if (lGetPollRecByNetAddr(db, HX_TABLES_READY, object.address) != 0)
        changePollTable(context_, DBCHG_MODIFY, object);
}

void Synchroniser::onDescriptionChange(WPARAM kind, DESCRECID record) {
    // The kind arrives as a raw message parameter, so it is checked before the cast and other
    // values are dropped.
    if (kind == KindFlatNetwork || kind == KindBridge || kind == KindBox)
        context_.withAccess(Flow::ToPlatform,
                            [=, this] { applyDescription(static_cast<ObjectKind>(kind), record); });
}

}
