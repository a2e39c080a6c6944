// Connection, locks, and devices by their keys.
#include "platform/text.h"
#include "services/devdb/store.h"
#include "services/devdb/unitrecs.h"

namespace norvessa::inline services {
namespace {

// Implements the device database's connection calls and its finding and adding of devices as thin
// wrappers over the one shared DeviceStore. The caller opens a handle first and passes it to the
// calls that follow; the store keeps each handle's lock, current record and walk cursors. Lookups
// run a query and give a record number, with 0 for no device, and the has, find and add calls
// build on them. The two walks go through advance(), each with its own cursor, so one does not
// disturb the other.
DeviceStore& store() {
    return DeviceStore::instance();
}

/// Moves a cursor to the next row that `sql` finds behind it.
DEVRECID advance(HDEVDB db, DEVRECID DeviceStore::Handle::*cursor, bool first, std::string_view sql,
                 tagNETADDR& address) {
    DeviceStore::Handle* const handle = store().handle(db);
    // A handle that is not open is null here and gets a start of 0. The query then yields nothing,
    // so the code below returns before it uses the pointer.
    const auto rows = store().query(db, sql, {!handle || first ? 0 : handle->*cursor});
    if (!rows || rows->empty())
        return 0;
    address = rows->front()[1].address();
    // The cursor is the id of the row just given, so a walk goes on correctly even if that row is
    // deleted meanwhile. At the end the cursor stays, and a later call finds devices added since.
    return handle->*cursor = static_cast<DEVRECID>(rows->front()[0].number());
}

bool nextKey(HDEVDB db, tagNETADDR& key, bool first) {
    return advance(db, &DeviceStore::Handle::keyCursor, first,
                   "SELECT id, address FROM devices WHERE id > ? ORDER BY id LIMIT 1", key) != 0;
}

}

HDEVDB lOpenDevDb() {
    return store().open();
}

void vCloseDevDb(HDEVDB db) {
    store().close(db);
}

bool bLockDevDbRead(HDEVDB db) {
    return store().lock(db);
}

// The same exclusive lock as for reading: two tasks cannot hold it together even if both only
// read.
bool bLockDevDbWrite(HDEVDB db) {
    return store().lock(db);
}

bool vUnlockDevDb(HDEVDB db) {
    return store().unlock(db);
}

bool bBeginDevDbUpdate(HDEVDB db) {
    return store().beginUpdate(db);
}

bool vEndDevDbUpdate(HDEVDB db) {
    return store().endUpdate(db);
}

// Only checks that the handle is open and takes no lock; DevAccess locks in a second step.
bool bBeginDevAccess(HDEVDB db) {
    return store().handle(db) != nullptr;
}

bool vEndDevAccess(HDEVDB db) {
    return store().unlock(db);
}

void vAbandonDevAccess(HDEVDB db) {
    store().discard(db);
}

int iGetDevDbError() {
    return store().lastError();
}

std::string devDbErrorText() {
    return Database::errorText(iGetDevDbError());
}

DEVRECID lGetDevRecByNetAddr(HDEVDB db, const tagNETADDR& address) {
    return store().value(db, "SELECT id FROM devices WHERE address = ?", {address}).number();
}

DEVRECID lGetDevRecByMac(HDEVDB db, const MacAddress& mac) {
    // IS NOT NULL gives 0 or 1, so a row without an address sorts first. With row 3 holding an
    // address and row 7 none, both of this MAC, the result is 7.
    return store()
        .value(db, "SELECT id FROM devices WHERE mac = ? ORDER BY address IS NOT NULL, id LIMIT 1",
               {toBytes(mac)})
        .number();
}

int iSeekDevByNetAddr(HDEVDB db, const tagNETADDR& address) {
    const DEVRECID record = lGetDevRecByNetAddr(db, address);
    // A record can only be found through an open handle, so the pointer is not null here. When
    // nothing is found, the former current record stays.
    if (record != 0)
        store().handle(db)->current = record;
    return record != 0;
}

DEVRECID lGetCurrentDevRec(HDEVDB db) {
    return store().handle(db) ? store().handle(db)->current : 0;
}

bool bHasDevNetAddr(HDEVDB db, const tagNETADDR& address) {
    return lGetDevRecByNetAddr(db, address) != 0;
}

bool bFindDevByMac(HDEVDB db, const MacAddress& mac) {
    return lGetDevRecByMac(db, mac) != 0;
}

DEVRECID findOrAddDevice(HDEVDB db, const tagNETADDR& address) {
    if (const DEVRECID record = lGetDevRecByNetAddr(db, address))
        return record;
    const bool usable = (address.family == FamilyIp || address.family == FamilyIpx) && !address.empty();
    // The insert does not give the id, so the address is looked up again. OR IGNORE lets a row
    // that already exists count as success.
    return usable && store().write(db, "INSERT OR IGNORE INTO devices (address) VALUES (?)", {address})
               ? lGetDevRecByNetAddr(db, address)
               : 0;
}

bool vAddDevByNetAddr(HDEVDB db, const tagNETADDR& address) {
    return findOrAddDevice(db, address) != 0;
}

bool vAddDevByMac(HDEVDB db, const MacAddress& mac) {
    return bFindDevByMac(db, mac) ||
           store().write(db, "INSERT INTO devices (mac) VALUES (?)", {toBytes(mac)});
}

std::string vGetMacName(HDEVDB db, const MacAddress& mac) {
    const SqlValue name =
        store().value(db, "SELECT name FROM devices WHERE mac = ? AND name IS NOT NULL", {toBytes(mac)});
    return name.isNull() ? toHex(mac) : name.text();
}

bool bFirstDevKey(HDEVDB db, tagNETADDR& key) {
    return nextKey(db, key, true);
}

bool bNextDevKey(HDEVDB db, tagNETADDR& key) {
    return nextKey(db, key, false);
}

DEVRECID lNextDevRec(HDEVDB db, tagNETADDR& address, bool first) {
    // The unary plus keeps SQLite from using an index on address, so the rows are walked by id, as
    // the cursor needs.
    return advance(
        db, &DeviceStore::Handle::recordCursor, first,
        "SELECT id, address FROM devices WHERE id > ? AND +address IS NOT NULL ORDER BY id LIMIT 1", address);
}

}
