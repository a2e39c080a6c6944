// UNITGATE: the device database's connection, locks and brackets, and finding and adding devices.
//
// One task at a time holds the database, through any number of handles, locks and brackets; a procedure
// reached by a sent message counts as its sender. Another task's lock or write waits a few seconds, then
// fails. Reads need no lock. What is written under a lock or an update bracket is one transaction.
#pragma once

#include "services/devdb/records.h"

namespace norvessa::inline services {

HDEVDB lOpenDevDb();
/// Releases what the handle holds. An update that was not ended is undone.
void vCloseDevDb(HDEVDB db);

[[nodiscard]] bool bLockDevDbRead(HDEVDB db);
[[nodiscard]] bool bLockDevDbWrite(HDEVDB db);
/// Harmless when no lock is held. False when a read under the lock failed or a write was not stored.
bool vUnlockDevDb(HDEVDB db);

[[nodiscard]] bool bBeginDevDbUpdate(HDEVDB db);
/// Ends the update and releases the lock. False when any of it failed; then none of it is stored.
bool vEndDevDbUpdate(HDEVDB db);

/// The last failure, as an SQLite result code, and in words.
int iGetDevDbError();
std::string devDbErrorText();

/// 1 when found; the device becomes the handle's current record.
int iSeekDevByNetAddr(HDEVDB db, const tagNETADDR& address);
bool bHasDevNetAddr(HDEVDB db, const tagNETADDR& address);
bool bFindDevByMac(HDEVDB db, const MacAddress& mac);
/// Both leave a device that is already there as it is.
bool vAddDevByNetAddr(HDEVDB db, const tagNETADDR& address);
bool vAddDevByMac(HDEVDB db, const MacAddress& mac);
/// The name of the device with that MAC address, else its twelve hexadecimal digits.
std::string vGetMacName(HDEVDB db, const MacAddress& mac);

/// Every device's address, in the order of adding. A device known only by its MAC gives an empty one.
bool bFirstDevKey(HDEVDB db, tagNETADDR& key);
bool bNextDevKey(HDEVDB db, tagNETADDR& key);

/// An open handle for as long as this lives, with a lock or an update bracket when asked.
class DevDb {
public:
    enum Mode { Open, Read, Update };

    explicit DevDb(Mode mode = Open)
        : handle_(lOpenDevDb()),
          ready_(handle_ > 0 && (mode != Read || bLockDevDbRead(handle_)) &&
                 (mode != Update || (bBeginDevDbUpdate(handle_) && bLockDevDbWrite(handle_)))) {}
    DevDb(const DevDb&) = delete;
    ~DevDb() { vCloseDevDb(handle_); }

    [[nodiscard]] bool ok() const { return ready_; }
    operator HDEVDB() const { return handle_; }
    /// Stores an update. Without this it is undone.
    [[nodiscard]] bool commit() { return ready_ && vEndDevDbUpdate(handle_); }

private:
    HDEVDB handle_;
    bool ready_;
};

}
