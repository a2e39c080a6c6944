// The device database's schema, lock and transactions.
#include "services/devdb/store.h"

#include "platform/clock.h"
#include "platform/files.h"

namespace norvessa::inline services {
namespace {

// Shares one database connection and one transaction among numbered handles. A write acquires the
// store for the running task, begins a transaction if none is open, and is settled at once unless
// some handle holds a lock or an update bracket. In that case the commit waits for unlock,
// endUpdate or close. An SQL failure during a write sets failed_, which refuses further writes
// until settle has rolled the transaction back. Locks that remain when a transaction fails learn
// of it through failedUnderLock.
constexpr Millis longestLockWait = 3s;
constexpr int errorBusy = 5; // SQLite's own number for a database that is held.

// A device is on a list while its *_order is not NULL. The triggers keep the change time, so that no way
// of writing can forget it and a write that changes nothing leaves it alone. The same goes for the change
// log, whose types are DbChange codes.
constexpr std::string_view migrations[] = {R"(
CREATE TABLE devices (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    address BLOB UNIQUE, mac BLOB, class TEXT, agent_flag INTEGER, mark INTEGER,
    name TEXT, segment_name TEXT, network_name TEXT,
    read_community TEXT, write_community TEXT, timeout INTEGER,
    poll_interval INTEGER, poll_method INTEGER, poll_order INTEGER, polling INTEGER,
    rep_order INTEGER, rep_polling INTEGER, rep_discover INTEGER,
    cfg_file TEXT, image_file TEXT);
CREATE INDEX devices_by_mac ON devices (mac) WHERE mac IS NOT NULL;
CREATE INDEX poll_list ON devices (poll_order) WHERE poll_order IS NOT NULL;
CREATE INDEX rep_list ON devices (rep_order) WHERE rep_order IS NOT NULL;

CREATE TABLE nmm_status (address BLOB PRIMARY KEY, kind INTEGER, flag INTEGER, chassis INTEGER) WITHOUT ROWID;

CREATE TABLE change_time (stamp INTEGER NOT NULL, stale INTEGER NOT NULL);
INSERT INTO change_time VALUES (1, 0);
CREATE TRIGGER listed_device_changed AFTER UPDATE ON devices
WHEN coalesce(old.poll_order, old.rep_order, new.poll_order, new.rep_order) IS NOT NULL AND
    (old.address, old.read_community, old.write_community, old.timeout, old.poll_interval, old.poll_method,
     old.poll_order, old.polling, old.rep_order, old.rep_polling) IS NOT
    (new.address, new.read_community, new.write_community, new.timeout, new.poll_interval, new.poll_method,
     new.poll_order, new.polling, new.rep_order, new.rep_polling)
BEGIN UPDATE change_time SET stale = 1 WHERE NOT stale; END;
CREATE TRIGGER listed_device_deleted AFTER DELETE ON devices
WHEN coalesce(old.poll_order, old.rep_order) IS NOT NULL
BEGIN UPDATE change_time SET stale = 1 WHERE NOT stale; END
)",
                                           R"(
CREATE TABLE changes (
    number INTEGER PRIMARY KEY AUTOINCREMENT,
    device INTEGER, address BLOB, type INTEGER, name TEXT, class TEXT, agent_flag INTEGER);
CREATE INDEX changes_by_device ON changes (device, address);
INSERT INTO changes (device, address, type) SELECT id, address, 30 FROM devices WHERE address IS NOT NULL;

CREATE TRIGGER log_added AFTER INSERT ON devices WHEN new.address IS NOT NULL
BEGIN INSERT INTO changes (device, address, type) VALUES (new.id, new.address, 30); END;
CREATE TRIGGER log_modified AFTER UPDATE OF address, name, class, agent_flag ON devices
BEGIN
    INSERT INTO changes (device, address, type) SELECT old.id, old.address, 31
        WHERE old.address IS NOT NULL AND old.address IS NOT new.address;
    INSERT INTO changes (device, address, type) SELECT new.id, new.address, iif(old.address = new.address, 32, 30)
        WHERE new.address IS NOT NULL AND (old.address IS NOT new.address OR
            NOT EXISTS (SELECT * FROM changes WHERE device = new.id AND address = new.address));
END;
CREATE TRIGGER log_deleted AFTER DELETE ON devices WHEN old.address IS NOT NULL
BEGIN
    DELETE FROM changes WHERE device = old.id AND address = old.address;
    INSERT INTO changes VALUES (NULL, old.id, old.address, 31, old.name, old.class, old.agent_flag);
END
)"};

}

bool DeviceStore::connect() {
    // Opened on first use; after a failure the pointer is still null, so the next call tries
    // again.
    if (!database_)
        database_ = Database::open(homeDirectory() / "devices.db", migrations, lastError_);
    return database_ != nullptr;
}

HDEVDB DeviceStore::open() {
    if (!connect())
        return 0;
    for (const TaskId task : {currentTask(), runningTask()}) {
        // Each task is watched once, however many handles it opens; when it ends, abandon closes
        // those it owns.
        if (std::ranges::find(watchedTasks_, task) == watchedTasks_.end()) {
            watchedTasks_.push_back(task);
            onTaskEnd(task, [this, task](int) { abandon(task); });
        }
    }
    // Numbers run from 1 to INT32_MAX and then start over: INT32_MAX % INT32_MAX + 1 is 1. They
    // never become 0, which means failure, and numbers still in use are passed over.
    do
        lastHandle_ = lastHandle_ % INT32_MAX + 1;
    while (handles_.contains(lastHandle_));
    handles_[lastHandle_].owner = currentTask();
    return lastHandle_;
}

void DeviceStore::close(HDEVDB db) {
    if (Handle* const closing = handle(db)) {
        const bool holds = closing->locked || closing->updates > 0;
        // Closing inside an update bracket dooms the transaction, while closing under a plain lock
        // lets it commit.
        failed_ = failed_ || closing->updates > 0;
        // The handle has to be gone before settle runs, or its own bracket would still count as
        // updating.
        handles_.erase(db);
        if (holds)
            settle();
    }
}

void DeviceStore::abandon(TaskId task) {
    std::erase(watchedTasks_, task);
    std::vector<HDEVDB> open;
    // The numbers are collected first because close erases from handles_, which would invalidate
    // the iterator of this loop.
    for (const auto& [db, entry] : handles_)
        if (entry.owner == task)
            open.push_back(db);
    for (const HDEVDB db : open)
        close(db);
}

DeviceStore::Handle* DeviceStore::handle(HDEVDB db) {
    const auto found = handles_.find(db);
    return found == handles_.end() ? nullptr : &found->second;
}

bool DeviceStore::updating() const {
    return std::ranges::any_of(handles_, [](const auto& entry) { return entry.second.updates > 0; });
}

bool DeviceStore::held() const {
    return updating() || std::ranges::any_of(handles_, [](const auto& entry) { return entry.second.locked; });
}

bool DeviceStore::acquire() {
    // The task that acquired last passes without waiting, whichever of its handles it uses.
    // Another task waits until no handle is locked or updating, and gives up after longestLockWait
    // with errorBusy.
    if (holder_ != runningTask() && !waitUntil([this] { return !held(); }, longestLockWait)) {
        lastError_ = errorBusy;
        return false;
    }
    holder_ = runningTask();
    return true;
}

/// Ends the transaction, unless an update bracket still needs it.
bool DeviceStore::settle() {
    if (updating())
        return !failed_;
    // Clearing failed_ here gives the next transaction a fresh start; `stored` carries the verdict
    // on this one.
    bool stored = !std::exchange(failed_, false);
    if (stored && database_->inTransaction()) {
        // The stamp is the clock time but always rises: from 1000, a clock at 1500 gives 1500 and
        // a clock at 990 gives 1001. It moves only if a trigger has set stale, and in the same
        // transaction as the change.
        stored = database_->run("UPDATE change_time SET stamp = max(stamp + 1, ?), stale = 0 WHERE stale",
                                {calendarTime()}) &&
                 database_->run("COMMIT");
        lastError_ = stored ? lastError_ : database_->lastError();
    }
    // Reached with an open transaction when something failed earlier, or when the stamp or the
    // COMMIT itself failed.
    if (database_->inTransaction())
        database_->query("ROLLBACK");
    // The transaction also held what was written under the locks that remain.
    for (auto& [db, entry] : handles_)
        entry.failedUnderLock = entry.failedUnderLock || (entry.locked && !stored);
    return stored;
}

bool DeviceStore::lock(HDEVDB db) {
    // The handle is looked up again because it may have been closed while acquire was waiting.
    if (!handle(db) || !acquire() || !handle(db))
        return false;
    return handle(db)->locked = true;
}

bool DeviceStore::unlock(HDEVDB db) {
    Handle* const entry = handle(db);
    // Unlocking a handle that holds no lock, or an unknown one, succeeds and settles nothing.
    if (!entry || !std::exchange(entry->locked, false))
        return true;
    const bool failedBefore = std::exchange(entry->failedUnderLock, false);
    // settle comes first so that the transaction ends even when an earlier failure already decides
    // the result.
    return settle() && !failedBefore;
}

void DeviceStore::discard(HDEVDB db) {
    const Handle* const entry = handle(db);
    // Marking the transaction as failed makes the settle in unlock roll it back. Without a lock on
    // this handle or an open transaction there is nothing to mark.
    failed_ = failed_ || (entry && entry->locked && database_->inTransaction());
    unlock(db);
}

bool DeviceStore::beginUpdate(HDEVDB db) {
    if (!handle(db) || !acquire() || !handle(db))
        return false;
    // What was written under a plain lock so far must not share the fate of this update.
    if (!updating() && !failed_ && !settle())
        return false;
    // Brackets nest by counting: after two begins the first end only reports whether all is well
    // so far, and the second one commits.
    ++handle(db)->updates;
    return true;
}

bool DeviceStore::endUpdate(HDEVDB db) {
    Handle* const entry = handle(db);
    // Without an open bracket this acts as unlock, but returns false for an unknown handle.
    if (!entry || entry->updates == 0)
        return unlock(db) && entry;
    // The last end also releases a plain lock on the same handle. Both flags are cleared before
    // settle, which would otherwise record a failure on this handle that its return value already
    // reports.
    if (--entry->updates == 0)
        entry->locked = entry->failedUnderLock = false;
    return settle();
}

std::optional<std::vector<SqlRow>> DeviceStore::query(HDEVDB db, std::string_view sql,
                                                      const SqlRow& parameters) {
    if (!handle(db))
        return std::nullopt;
    // Reading does not acquire the store, so it never waits for a lock; on the shared connection
    // it also sees writes that are not committed yet.
    auto rows = database_->query(sql, parameters);
    if (!rows) { // To most callers this looks like "not found", so the end of their bracket must tell.
        lastError_ = database_->lastError();
        failed_ = failed_ || handle(db)->updates > 0;
        handle(db)->failedUnderLock = handle(db)->locked;
    }
    return rows;
}

SqlValue DeviceStore::value(HDEVDB db, std::string_view sql, const SqlRow& parameters) {
    const auto rows = query(db, sql, parameters);
    return rows && !rows->empty() ? rows->front().front() : SqlValue();
}

bool DeviceStore::write(HDEVDB db, const std::function<bool(Database&)>& steps) {
    if (!handle(db) || !acquire() || failed_)
        return false;
    // Comparing the failure count catches an SQL error even if the steps ignore it and return
    // true. Steps that return false without an SQL error do not doom the transaction.
    const uint64_t failures = database_->failures();
    const bool done = (database_->inTransaction() || database_->run("BEGIN")) && steps(*database_);
    if (database_->failures() != failures) {
        failed_ = true;
        lastError_ = database_->lastError();
    }
    // Under a lock or bracket the transaction stays open for its holder to finish; otherwise this
    // write is a transaction of its own and ends here, whatever `done` says.
    return (held() ? !failed_ : settle()) && done;
}

bool DeviceStore::write(HDEVDB db, std::string_view sql, const SqlRow& parameters) {
    return write(db, [&](Database& database) { return database.run(sql, parameters); });
}

}
