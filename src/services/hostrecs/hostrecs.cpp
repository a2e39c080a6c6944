// The host platform's records in SQLite.
#include "services/hostrecs/hostrecs.h"

#include "platform/files.h"
#include "services/core/nmcore.h"
#include "services/sqlite/database.h"

namespace norvessa::inline services {
namespace {

// Records are only ever found by address and used whole, so each is stored as its bytes.
constexpr std::string_view migrations[] = {R"(
CREATE TABLE objects (key BLOB PRIMARY KEY, record BLOB NOT NULL) WITHOUT ROWID;
CREATE TABLE requests (key BLOB PRIMARY KEY, record BLOB NOT NULL) WITHOUT ROWID
)"};

// Keeps the host platform's objects and flat-network requests as raw record bytes in one SQLite
// file. The HostDb handles of a desktop share this one connection, while each has its own cursors
// and its own mark of whether it holds the lock. A lock opens a transaction and notes the failure
// count; unlocking compares the count and commits or rolls back. Reads go through readOne(), which
// accepts a blob only if it has exactly the record's size.
struct Connection {
    std::unique_ptr<Database> database;
    int openError = 0;
};

// Reduces the address to its network, so requests for two members of one network share a row and
// the later replaces the earlier.
tagNETADDR keyOf(const tagHXQUEUEREC& request) {
    tagNETADDR mask;
    bNmGetSubnetMask(mask);
    return networkPart(request.address, mask);
}

}

Oid tagHXOBJECTREC::sysObjectId() const {
    // The length comes from stored bytes, so it is held to the array's 40 entries before it is
    // used as an end pointer.
    return {objectId, objectId + std::min<size_t>(objectIdLength, std::size(objectId))};
}

void tagHXOBJECTREC::setSysObjectId(const Oid& oid) {
    for (objectIdLength = 0; objectIdLength < std::min(oid.size(), std::size(objectId)); ++objectIdLength)
        objectId[objectIdLength] = static_cast<uint16_t>(oid[objectIdLength]);
    hasObjectId = !oid.empty();
}

HostDb::HostDb() {
    Connection& connection = desktopState<Connection>();
    // After a failed open the pointer is still null, so the next HostDb tries again.
    if (!connection.database)
        connection.database = Database::open(homeDirectory() / "host.db", migrations, connection.openError);
    database_ = connection.database.get();
}

std::string HostDb::errorText() const {
    return Database::errorText(database_ ? database_->lastError() : desktopState<Connection>().openError);
}

bool HostDb::bLockHostDb() {
    // SQLite does not nest BEGIN. While another handle on this connection holds the lock, this
    // fails instead of joining its transaction.
    if (!database_ || !database_->run("BEGIN"))
        return false;
    failuresAtLock_ = database_->failures();
    return true;
}

bool HostDb::vUnlockHostDb() {
    // Only the handle that took the lock has a count. Others, such as a second HostDb opened to
    // read, leave the running transaction alone when they are destroyed.
    if (!failuresAtLock_)
        return true;
    // The mark is cleared first, so a second unlock does nothing. If any statement failed since
    // the lock, COMMIT is not even tried.
    const bool stored =
        *std::exchange(failuresAtLock_, std::nullopt) == database_->failures() && database_->run("COMMIT");
    // Still open when COMMIT was skipped or failed; without the rollback the next BEGIN on the
    // shared connection would fail.
    if (database_->inTransaction())
        database_->query("ROLLBACK");
    return stored;
}

void HostDb::vAbandonHostDb() {
    if (std::exchange(failuresAtLock_, std::nullopt) && database_->inTransaction())
        database_->query("ROLLBACK");
}

template <class Record>
bool HostDb::readOne(std::string_view sql, const tagNETADDR& key, Record& record) {
    const Bytes stored = database_ ? database_->value(sql, {key}).blob() : Bytes();
    // A missing row or a blob of another size leaves the caller's record untouched.
    if (stored.size() == sizeof record)
        record = ByteReader(stored).record<Record>();
    return stored.size() == sizeof record;
}

bool HostDb::bFirstHostObject(tagHXOBJECTREC& record) {
    objectCursor_ = {};
    return bNextHostObject(record);
}

bool HostDb::bNextHostObject(tagHXOBJECTREC& record) {
    // In SQL nothing is greater than NULL, so coalesce turns a NULL cursor into the empty blob,
    // which sorts before every longer key.
    const bool found = readOne("SELECT record FROM objects WHERE key > coalesce(?, x'') ORDER BY key LIMIT 1",
                               objectCursor_, record);
    objectCursor_ = found ? record.address : objectCursor_;
    return found;
}

bool HostDb::bReadHostObject(const tagNETADDR& address, tagHXOBJECTREC& record) {
    return readOne("SELECT record FROM objects WHERE key = ?", address, record);
}

bool HostDb::bWriteHostObject(const tagHXOBJECTREC& record, DbChange how) {
    if (!database_ || record.address.family == FamilyNone)
        return false;
    // Only HOSTLINK's own deletion removes the row, whatever `how` says. The platform's deletion
    // goes on below and is stored as a change code.
    if (record.change == DBCHG_DELETE && record.writer == WrittenByHostlink)
        return database_->run("DELETE FROM objects WHERE key = ?", {record.address});
    // An ignored insert and an update that matches no row both succeed in SQL, so the count of
    // changed rows tells them apart. putObject relies on this to fall back from modifying to
    // adding. The numbered parameters let both statements take the same list.
    return database_->run(how == DBCHG_ADD ? "INSERT OR IGNORE INTO objects VALUES (?1, ?2)"
                                           : "UPDATE objects SET record = ?2 WHERE key = ?1",
                          {record.address, toBytes(bytesOf(record))}) &&
           database_->changedRows() > 0;
}

bool HostDb::bFirstHostQueue(tagHXQUEUEREC& record) {
    queueCursor_ = {};
    return bNextHostQueue(record);
}

bool HostDb::bNextHostQueue(tagHXQUEUEREC& record) {
    if (!database_)
        return false;
    const tagNETADDR next =
        database_->value("SELECT min(key) FROM requests WHERE key > coalesce(?, x'')", {queueCursor_})
            .address();
    // min() over no rows gives NULL, which reads as an address without a family and ends the walk.
    // The cursor moves only when a key was found.
    return next.family != FamilyNone && bReadHostQueue(queueCursor_ = next, record);
}

bool HostDb::bReadHostQueue(const tagNETADDR& key, tagHXQUEUEREC& record) {
    return readOne("SELECT record FROM requests WHERE key = ?", key, record);
}

bool HostDb::bWriteHostQueue(const tagHXQUEUEREC& record, DbChange how) {
    return database_ &&
           (how == DBCHG_DELETE ? database_->run("DELETE FROM requests WHERE key = ?", {keyOf(record)})
                                : database_->run("REPLACE INTO requests VALUES (?, ?)",
                                                 {keyOf(record), toBytes(bytesOf(record))}));
}

}
