// What the host platform itself does to its records, and the events between it and HOSTLINK.
#include "platform/clock.h"
#include "services/core/nmcore.h"
#include "services/hostrecs/hostrecs.h"

namespace norvessa::inline services {
namespace {

// Makes the platform's own changes to the host records and passes events between the platform and
// HOSTLINK. Adding and removing each take the lock, write the object and, for an IP "BOX", the
// request of its network, and end in conclude(), which unlocks and then announces the change. A
// removed object keeps its row with a deletion code, so the readers here treat such a row as
// absent.
bool isIpBox(const tagHXOBJECTREC& object) {
    return object.type.view() == "BOX" && object.address.family == FamilyIp;
}

bool writeRequest(HostDb& db, const tagNETADDR& member, DbChange change) {
    tagNETADDR mask;
    bNmGetSubnetMask(mask);
    tagHXQUEUEREC request{.address = networkPart(member, mask), .change = change, .time = calendarTime()};
    request.name = "Net " + request.address.text();
    // Stored with DBCHG_MODIFY even when `change` is a deletion: the row must stay to carry that
    // code, while DBCHG_DELETE here would remove it.
    return db.bWriteHostQueue(request, DBCHG_MODIFY);
}

bool add(HostDb& db, tagHXOBJECTREC object) {
    tagHXOBJECTREC old;
    // A row marked as deleted does not count as known, so an object added again inherits nothing
    // from it and is marked DBCHG_ADD, although putObject overwrites the old row.
    const bool known = db.bReadHostObject(object.address, old) && old.change != DBCHG_DELETE;
    // What the caller left open is filled from the old record, so a change of name alone does not
    // lose the object identifier or agent flag.
    if (known && object.name.empty())
        object.name = old.name;
    if (known && !object.hasObjectId)
        object.setSysObjectId(old.sysObjectId());
    if (known && object.agentFlag == AgentUnidentified)
        object.agentFlag = old.agentFlag;
    object.change = known ? DBCHG_MODIFY : DBCHG_ADD;
    object.writer = WrittenByPlatform;
    object.time = calendarTime();
    return db.putObject(object) && (!isIpBox(object) || writeRequest(db, object.address, DBCHG_ADD));
}

std::string conclude(HostDb& db, bool written) {
    // Unlocking comes first so that it happens even when a write failed, and so that windows hear
    // of the change only after the commit.
    if (!db.vUnlockHostDb() || !written)
        return "host database: " + db.errorText();
    for (const HWND window : enumWindows())
        if (!isMessageQueued(window, HX_DB_CHANGED))
            postMessage(window, HX_DB_CHANGED);
    return "";
}

}

std::string addHostObjects(std::span<const tagHXOBJECTREC> objects) {
    // All addresses are checked before the database is opened, so one bad address refuses the
    // whole list.
    if (!std::ranges::all_of(objects, bNmIsAddrValid, &tagHXOBJECTREC::address))
        return "that is no device's address";
    HostDb db;
    return conclude(db, db.bLockHostDb() && std::ranges::all_of(objects, [&](const auto& object) {
                            return add(db, object);
                        }));
}

std::string removeHostObject(const tagNETADDR& address) {
    HostDb db;
    tagHXOBJECTREC object;
    if (!db.bLockHostDb())
        return conclude(db, false);
    // This return skips conclude(): nothing was written, HostDb's destructor releases the lock,
    // and no window is notified.
    if (!db.bReadHostObject(address, object) || object.change == DBCHG_DELETE)
        return "there is no object " + address.text();
    object.change = DBCHG_DELETE;
    object.writer = WrittenByPlatform;
    object.time = calendarTime();
    const bool written = db.putObject(object);
    // Listed after the write and over the same connection, so the object just marked as deleted is
    // already left out. Of two boxes in a network, removing the first leaves the request alone;
    // removing the second marks it as deleted.
    const auto left = listHostObjects().value_or(std::vector<tagHXOBJECTREC>());
    const bool lastBox = isIpBox(object) && std::ranges::none_of(left, [&](const tagHXOBJECTREC& other) {
                             return isIpBox(other) && bNmSameNet(other.address, address);
                         });
    return conclude(db, written && (!lastBox || writeRequest(db, address, DBCHG_DELETE)));
}

std::optional<std::vector<tagHXOBJECTREC>> listHostObjects() {
    HostDb db;
    std::vector<tagHXOBJECTREC> objects;
    tagHXOBJECTREC object;
    for (bool more = db.bFirstHostObject(object); more; more = db.bNextHostObject(object))
        if (object.change != DBCHG_DELETE)
            objects.push_back(object);
    return db.ok() ? std::optional(std::move(objects)) : std::nullopt;
}

void vInitHostDb() {
    postMessage(HWND_BROADCAST, HX_DB_CHANGED);
    postMessage(HWND_BROADCAST, HX_TABLES_READY);
}

bool bSignalHostEvent(std::string_view name) {
    const HWND platform = findWindowByClass(hostPlatformClass);
    const MessageId event = registerWindowMessage(name);
    // Without a platform window there is nobody to tell, which counts as success. bPostHostEvent
    // differs: there false tells the caller that the block was not taken.
    return platform == 0 || isMessageQueued(platform, event) || postMessage(platform, event);
}

bool bPostHostEvent(std::string_view name, HGLOBAL block) {
    const HWND platform = findWindowByClass(hostPlatformClass);
    return platform != 0 && postBlock(platform, registerWindowMessage(name), 0, block);
}

}
