// Reading the change log, which the database's triggers fill.
#include "services/devdb/deltalog.h"

#include "platform/clock.h"
#include "services/devdb/store.h"

namespace norvessa::inline services {
namespace {

// Walks the change log in number order for one handle and trims it on closing. The log counts as
// open while the handle's newestChange is set; that number, taken on opening, bounds what
// bNextDelta returns, and changeCursor holds the last number returned.
DeviceStore::Handle* openLog(HDEVDB db) {
    DeviceStore::Handle* const handle = DeviceStore::instance().handle(db);
    return handle && handle->newestChange ? handle : nullptr;
}

// An empty log gives 0, so -1 is left to mean a bad handle or a failed query.
int64_t newestChange(HDEVDB db) {
    return DeviceStore::instance().value(db, "SELECT coalesce(max(number), 0) FROM changes").number(-1);
}

}

bool bOpenDeltaLog(HDEVDB db) {
    const int64_t newest = newestChange(db);
    if (newest < 0)
        return false;
    DeviceStore::instance().handle(db)->newestChange = newest;
    DeviceStore::instance().handle(db)->changeCursor = 0;
    return true;
}

void vCloseDeltaLog(HDEVDB db) {
    DeviceStore::Handle* const log = openLog(db);
    if (!log)
        return;
    // Opened at 40 and read up to 37, the log loses 1 to 37 and all from 41 on; 38 to 40 wait for
    // the next opening.
    const int64_t newest = *std::exchange(log->newestChange, std::nullopt);
    if (log->changeCursor > 0)
        DeviceStore::instance().write(db, "DELETE FROM changes WHERE number <= ?", {log->changeCursor});
    if (newestChange(db) > newest)
        DeviceStore::instance().write(db, "DELETE FROM changes WHERE number > ?", {newest});
}

bool bGetDeltaLogState(HDEVDB db, uint32_t& lastChange) {
    lastChange = openLog(db) && *openLog(db)->newestChange > 0 ? calendarTime() : 0;
    return openLog(db) != nullptr;
}

bool bFirstDelta(HDEVDB db, tagDELTAREC& change) {
    // Rewinding also limits what closing deletes: only changes up to the new cursor count as read.
    if (openLog(db))
        openLog(db)->changeCursor = 0;
    return bNextDelta(db, change);
}

bool bNextDelta(HDEVDB db, tagDELTAREC& change) {
    DeviceStore::Handle* const log = openLog(db);
    const auto rows =
        !log ? std::nullopt
             : DeviceStore::instance().query(db,
                                             "SELECT number, device, address, type FROM changes WHERE number "
                                             "> ? AND number <= ? ORDER BY number LIMIT 1",
                                             {log->changeCursor, *log->newestChange});
    if (!rows || rows->empty())
        return false;
    const SqlRow& row = rows->front();
    log->changeCursor = row[0].number();
    change = {static_cast<DEVRECID>(row[1].number()), row[2].address(),
              static_cast<uint16_t>(row[3].number())};
    return true;
}

}
