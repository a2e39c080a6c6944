// The one connection behind every handle, with the lock and the transaction. Private to this folder.
#pragma once

#include "platform/tasks.h"
#include "services/devdb/records.h"
#include "services/sqlite/database.h"

namespace norvessa::inline services {

/// The lock is one transaction of the one connection, shared by every handle:
///
///              lock or beginUpdate                      a write: BEGIN, once
///     Free ------------------------------> Held(task) ------------------------> Writing
///      ^   (another task waits, at most 3 s,     |                                 |  a statement fails,
///      |    then fails with SQLITE_BUSY)         |                                 |  or an update's handle
///      |                                         |                                 v  closes: failed_
///      |                                         |                              Failing
///      |   settle(): the last lock released      |                                 |
///      +---- and no update open: COMMIT ---------+---------------------------------+
///            (ROLLBACK while Failing)
///
/// Held: `holder_` is the task and some handle has `locked` or `updates`. While an update bracket is open,
/// releasing a lock settles nothing. beginUpdate first settles what plain locks wrote, so that an update is
/// undone alone. After a failed settle, each handle still locked gets `failedUnderLock`, which its own
/// unlock then reports. discard() makes Writing Failing on purpose, then releases.
class DeviceStore {
public:
    struct Handle {
        TaskId owner = 0;
        bool locked = false;
        bool failedUnderLock = false; ///< Kept for the unlock to report.
        int updates = 0;
        DEVRECID current = 0;
        DEVRECID keyCursor = 0;
        DEVRECID recordCursor = 0;
        int64_t repCursor = 0;
        DEVRECID lastPollRecord = 0;
        DEVRECID lastRepRecord = 0;
        std::optional<int64_t> newestChange; ///< While the change log is open: the last change it held then.
        int64_t changeCursor = 0;
    };

    static DeviceStore& instance() { return desktopState<DeviceStore>(); }

    HDEVDB open();
    void close(HDEVDB db);
    /// Null for a handle that is not open.
    Handle* handle(HDEVDB db);

    bool lock(HDEVDB db);
    bool unlock(HDEVDB db);
    /// Releases the lock and undoes what was written under it.
    void discard(HDEVDB db);
    bool beginUpdate(HDEVDB db);
    bool endUpdate(HDEVDB db);

    /// Nothing, or NULL, for a handle that is not open.
    std::optional<std::vector<SqlRow>> query(HDEVDB db, std::string_view sql, const SqlRow& parameters = {});
    SqlValue value(HDEVDB db, std::string_view sql, const SqlRow& parameters = {});
    /// Runs `steps` inside the holder's transaction, or in one of their own.
    bool write(HDEVDB db, const std::function<bool(Database&)>& steps);
    bool write(HDEVDB db, std::string_view sql, const SqlRow& parameters);

    int lastError() const { return lastError_; }

private:
    bool connect();
    bool acquire();
    bool held() const;
    bool updating() const;
    bool settle();
    void abandon(TaskId task);

    std::unique_ptr<Database> database_;
    std::map<HDEVDB, Handle> handles_;
    HDEVDB lastHandle_ = 0;
    std::vector<TaskId> watchedTasks_;
    TaskId holder_ = 0;
    bool failed_ = false; ///< A write of the open transaction failed.
    int lastError_ = 0;
};

}
