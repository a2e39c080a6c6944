// The poll list, the representative NMMs, their reports and the change time.
#include "services/core/nmcore.h"
#include "services/devdb/agntbook.h"
#include "services/devdb/store.h"
#include "services/devdb/unitrecs.h"

namespace norvessa::inline services {
namespace {

// Keeps the poll list and the list of representative NMMs as ordering columns of the devices
// table, so joining or leaving a list is an update of the device's row. Changes that take several
// writes run through asOneUpdate, which opens an update bracket or joins the one the caller holds.
// Readers build the lists in order and can copy them into a global memory block. The last record
// added to each list and the position in the representatives are kept in the handle, so they are
// separate for each handle.
DeviceStore& store() {
    return DeviceStore::instance();
}

bool leavePollList(HDEVDB db, const tagNETADDR& address) {
    const DEVRECID record = lGetPollRecByNetAddr(db, 0, address);
    // A device that is not on the list counts as removed, so deleting twice succeeds.
    if (record == 0)
        return true;
    // STATMON reads the record while it is still there.
    if (const HWND poller = findWindowByClass(pollWindowClass))
        sendMessage(poller, WM_QNDX_DELETEDEVICE, 0, record);
    // poll_interval and poll_method stay in the row; only membership and the polling switch go.
    return store().write(db, "UPDATE devices SET poll_order = NULL, polling = NULL WHERE id = ?", {record});
}

bool setPollSettings(HDEVDB db, DEVRECID record, const tagPOLLREQ& request) {
    return vSetDevAttr(db, record, DA_POLLINTERVAL, request.intervalSeconds) &&
           vSetDevAttr(db, record, DA_POLLMETHOD, request.method);
}

bool putPollRequest(HDEVDB db, DbChange change, const tagPOLLREQ& request) {
    if (change == DBCHG_DELETE)
        return leavePollList(db, request.address);
    if (change == DBCHG_ADD) {
        const DEVRECID record = findOrAddDevice(db, request.address);
        // Remembered even when the device was already listed.
        store().handle(db)->lastPollRecord = record;
        // New entries go to the end: with positions 1, 2 and 5 taken the next is 6, and an empty
        // list starts at 1. A device already listed keeps its place and its polling switch,
        // because the statement only touches rows without a position.
        return setPollSettings(db, record, request) &&
               store().write(
                   db,
                   "UPDATE devices SET polling = 1, poll_order = 1 + (SELECT coalesce(max(poll_order), 0) "
                   "FROM devices WHERE poll_order IS NOT NULL) WHERE id = ? AND poll_order IS NULL",
                   {record});
    }
    const DEVRECID record = lGetPollRecByNetAddr(db, 0, request.address);
    // Modifying a device that is not on the list is accepted and does nothing.
    if (change == DBCHG_MODIFY)
        return record == 0 || setPollSettings(db, record, request);
    return (change == DBCHG_POLLON || change == DBCHG_POLLOFF) &&
           store().write(db, "UPDATE devices SET polling = ? WHERE id = ?", {change == DBCHG_POLLON, record});
}

/// Runs several writes as one, whether or not the caller holds a bracket.
bool asOneUpdate(HDEVDB db, const std::function<bool()>& steps) {
    // The steps use the handle without testing it, so an unknown one has to stop here.
    if (!store().handle(db))
        return false;
    // The caller's lock or bracket already keeps the transaction open. A bracket opened under a
    // plain lock would release that lock when it ended, because DeviceStore::endUpdate clears
    // both.
    if (store().handle(db)->locked || store().handle(db)->updates > 0)
        return steps();
    if (!bBeginDevDbUpdate(db))
        return false;
    const bool done = steps();
    // The bracket is ended before `done` is looked at, so it also closes after a failed step.
    return vEndDevDbUpdate(db) && done;
}

template <class Row>
bool copyToBlock(const std::optional<std::vector<Row>>& rows, HGLOBAL handle) {
    const Locked block(handle);
    if (!rows || !block)
        return false;
    // Records that are not filled stay zero. With room for 3 records and 5 rows, the first 3 are
    // copied and the result is still true.
    vNmZeroMem(block.bytes());
    const std::span<Row> room = block.asArray<Row>();
    std::copy_n(rows->begin(), std::min(rows->size(), room.size()), room.begin());
    return true;
}

DEVRECID repNmmAfter(HDEVDB db, int64_t position) {
    const auto rows = store().query(
        db, "SELECT id, rep_order FROM devices WHERE rep_order > ? ORDER BY rep_order LIMIT 1", {position});
    if (!rows || rows->empty())
        return 0;
    // The cursor holds a position, not a record, so the walk continues even if the current
    // representative leaves the list. At the end it stays put, and the next call gives 0 again
    // unless one was appended.
    store().handle(db)->repCursor = rows->front()[1].number();
    return static_cast<DEVRECID>(rows->front()[0].number());
}

}

bool bPutPollRequests(HDEVDB db, uint16_t, DbChange change, std::span<const tagPOLLREQ> requests) {
    return asOneUpdate(db, [&] {
        // The first empty address ends the list, so a block may be larger than the requests it
        // holds. The first request that fails ends the loop too.
        for (size_t i = 0; i < requests.size() && !requests[i].address.empty(); ++i)
            if (!putPollRequest(db, change, requests[i]))
                return false;
        return true;
    });
}

bool bPutPollRequests(HDEVDB db, uint16_t notify, DbChange change, HGLOBAL requests) {
    const Locked block(requests);
    return block && bPutPollRequests(db, notify, change, block.asArray<tagPOLLREQ>());
}

bool bPutRepNmm(HDEVDB db, uint16_t, DbChange change, const tagNETADDR& address) {
    switch (change) {
    case DBCHG_ADD:
        return asOneUpdate(db, [&] {
            const DEVRECID record = store().handle(db)->lastRepRecord = findOrAddDevice(db, address);
            return record != 0 &&
                   store().write(
                       db,
                       "UPDATE devices SET rep_polling = 1, rep_discover = 1, rep_order = 1 + "
                       "(SELECT coalesce(max(rep_order), 0) FROM devices WHERE rep_order IS NOT NULL) "
                       "WHERE id = ? AND rep_order IS NULL",
                       {record});
        });
    case DBCHG_DELETE:
        return store().write(
            db,
            "UPDATE devices SET rep_order = NULL, rep_polling = NULL, rep_discover = NULL WHERE address = ?",
            {address});
    case DBCHG_MODIFY: return store().handle(db) != nullptr; // A row has nothing to modify but its flag.
    case DBCHG_POLLON:
    case DBCHG_POLLOFF:
        // The test of rep_order keeps the flag from being set on a device that is not a
        // representative.
        return store().write(db,
                             "UPDATE devices SET rep_polling = ? WHERE address = ? AND rep_order IS NOT NULL",
                             {change == DBCHG_POLLON, address});
    }
    return false;
}

bool vDeleteDevByNetAddr(HDEVDB db, const tagNETADDR& address) {
    return asOneUpdate(db, [&] {
        // Leaving the poll list comes first because it looks up the record that the next statement
        // deletes. The status row goes as well; otherwise the address would count as reported by
        // an NMM as soon as it was polled again.
        return leavePollList(db, address) &&
               store().write(db, "DELETE FROM devices WHERE address = ?", {address}) &&
               store().write(db, "DELETE FROM nmm_status WHERE address = ?", {address});
    });
}

std::optional<std::vector<tagREPNMMREC>> readRepNmmList(HDEVDB db) {
    const auto rows = store().query(db, "SELECT address, rep_polling, rep_discover FROM devices WHERE "
                                        "rep_order IS NOT NULL ORDER BY rep_order");
    if (!rows)
        return std::nullopt;
    std::vector<tagREPNMMREC> list;
    // The constant 0 fills `kept`, for which no column is read.
    for (const SqlRow& row : *rows)
        list.push_back({row[0].address(), row[1].number() != 0, 0, row[2].number() != 0});
    return list;
}

std::optional<std::vector<tagPOLLLISTREC>> readPollList(HDEVDB db) {
    const auto representatives = readRepNmmList(db);
    const auto rows =
        store().query(db, "SELECT address, poll_interval, poll_method, polling, address IN (SELECT "
                          "address FROM nmm_status) FROM devices WHERE poll_order IS NOT NULL "
                          "ORDER BY poll_order");
    if (!rows || !representatives)
        return std::nullopt;
    // Used where poll_interval is NULL, which is also how vSetDevAttr stores an interval of 0.
    const uint16_t defaultInterval = vGetPollInterval(db, {});
    std::vector<tagPOLLLISTREC> list;
    for (const SqlRow& row : *rows) {
        tagPOLLLISTREC entry{row[0].address(),
                             static_cast<uint16_t>(row[1].number(defaultInterval)),
                             static_cast<PollMethod>(row[2].number()),
                             {},
                             row[3].number() != 0};
        // Only a device found in nmm_status gets a representative, and the first one in list order
        // on the same network wins, since repNmm is no longer empty after that.
        for (const tagREPNMMREC& nmm : *representatives)
            if (row[4].number() && entry.repNmm.empty() && bNmSameNet(nmm.address, entry.address))
                entry.repNmm = nmm.address;
        list.push_back(entry);
    }
    return list;
}

bool bReadPollList(HDEVDB db, HGLOBAL block) {
    return copyToBlock(readPollList(db), block);
}

bool bReadRepNmmList(HDEVDB db, HGLOBAL block) {
    return copyToBlock(readRepNmmList(db), block);
}

DEVRECID lGetLastPollRec(HDEVDB db) {
    return store().handle(db) ? store().handle(db)->lastPollRecord : 0;
}

DEVRECID lGetLastRepNmmRec(HDEVDB db) {
    return store().handle(db) ? store().handle(db)->lastRepRecord : 0;
}

DEVRECID lGetPollRecByNetAddr(HDEVDB db, uint16_t, const tagNETADDR& address) {
    // The bare poll_order is a condition: NULL fails it and positions from 1 up pass, which is why
    // numbering must not start at 0. No match gives 0.
    return store().value(db, "SELECT id FROM devices WHERE address = ? AND poll_order", {address}).number();
}

DEVRECID lGetRepNmmRecByNetAddr(HDEVDB db, const tagNETADDR& address) {
    return store().value(db, "SELECT id FROM devices WHERE address = ? AND rep_order", {address}).number();
}

DEVRECID lFirstRepNmmRec(HDEVDB db) {
    return repNmmAfter(db, 0);
}

DEVRECID lNextRepNmmRec(HDEVDB db) {
    return store().handle(db) ? repNmmAfter(db, store().handle(db)->repCursor) : 0;
}

int iFindRepNmmPeer(HDEVDB db, const tagNETADDR& removed, tagNETADDR& peer) {
    // Candidates are devices with the advanced agent flag, whether or not they are on the
    // representative list; a NULL flag does not match. Sorting by address makes the choice
    // repeatable, and a failed query counts as no peer.
    const auto rows =
        store().query(db, "SELECT address FROM devices WHERE agent_flag = ? AND address <> ? ORDER BY 1",
                      {AgentAdvanced, removed});
    for (const SqlRow& row : rows.value_or(std::vector<SqlRow>())) {
        if (bNmSameNet(row[0].address(), removed)) {
            peer = row[0].address();
            return 1;
        }
    }
    return 0;
}

bool vPutNmmStatus(HDEVDB db, uint8_t kind, std::span<const tagTOPOENTRY> entries) {
    return store().write(db, [&](Database& database) {
        // Entries without an address are skipped and the first failing statement stops the rest.
        // The WHERE of the upsert leaves a row alone when kind, flag and chassis are already the
        // same.
        return std::ranges::all_of(entries, [&](const tagTOPOENTRY& entry) {
            return entry.address.family == FamilyNone ||
                   database.run(
                       "INSERT INTO nmm_status VALUES (?1, ?2, ?3, ?4) ON CONFLICT DO UPDATE SET kind = ?2, "
                       "flag = ?3, chassis = ?4 WHERE (kind, flag, chassis) <> (?2, ?3, ?4)",
                       {entry.address, kind, entry.flag, entry.chassisType});
        });
    });
}

uint32_t lGetDevDbChangeTime(HDEVDB db) {
    // While a change is uncommitted, stale adds 1, so the time already differs: stamp 1000 reads
    // as 1001. The commit then stores at least 1001, so the value does not fall back.
    return static_cast<uint32_t>(store().value(db, "SELECT stamp + stale FROM change_time").number());
}

}
