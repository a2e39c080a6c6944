// UNITRECS: device records and attributes, the poll list, the representative NMMs and the change time.
#pragma once

#include "services/devdb/unitgate.h"

namespace norvessa::inline services {

[[nodiscard]] bool bBeginDevAccess(HDEVDB db);
/// Releases a lock still held; the result is that of vUnlockDevDb.
bool vEndDevAccess(HDEVDB db);
/// Ends the access and undoes what was written under its lock.
void vAbandonDevAccess(HDEVDB db);

/// Access and a lock on an open handle, for as long as this lives.
class DevAccess {
public:
    explicit DevAccess(HDEVDB db) : db_(db), ready_(bBeginDevAccess(db) && bLockDevDbWrite(db)) {}
    DevAccess(const DevAccess&) = delete;
    ~DevAccess() { vEndDevAccess(db_); }
    [[nodiscard]] bool ok() const { return ready_; }

private:
    HDEVDB db_;
    bool ready_;
};

DEVRECID lGetDevRecByNetAddr(HDEVDB db, const tagNETADDR& address);
/// Several addresses of one device may share its MAC address, each with a record of its own. Of those, the
/// record that knows the device by its MAC address alone comes first, else the oldest.
DEVRECID lGetDevRecByMac(HDEVDB db, const MacAddress& mac);
DEVRECID lGetCurrentDevRec(HDEVDB db);
/// The address's record, added when missing; 0 on failure.
DEVRECID findOrAddDevice(HDEVDB db, const tagNETADDR& address);
/// Walks the devices that have an address, in the order of adding; 0 at the end.
DEVRECID lNextDevRec(HDEVDB db, tagNETADDR& address, bool first);
/// Takes the device off both lists and forgets it.
bool vDeleteDevByNetAddr(HDEVDB db, const tagNETADDR& address);

/// False when there is no such record or the attribute has another type. Unset, a text reads as empty, a
/// number as 0, the class as "UNKNOWN" and the agent flag as AgentUnidentified.
bool vGetDevAttr(HDEVDB db, DEVRECID record, DevAttr attribute, std::string& value);
bool vGetDevAttr(HDEVDB db, DEVRECID record, DevAttr attribute, uint16_t& value);
bool vGetDevAttr(HDEVDB db, DEVRECID record, DevAttr attribute, tagNETADDR& value);
bool vGetDevAttr(HDEVDB db, DEVRECID record, DevAttr attribute, MacAddress& value);
/// Names, communities and classes are cut to their limits. An empty text, or a time-out or interval of 0,
/// brings back the default.
bool vSetDevAttr(HDEVDB db, DEVRECID record, DevAttr attribute, std::string_view value);
bool vSetDevAttr(HDEVDB db, DEVRECID record, DevAttr attribute, uint16_t value);
/// When another record has that address and this one knew the device by its MAC address alone (with no
/// other MAC address there), the two become this one. Any other record of the address makes it fail: no
/// device's record is removed for another's sake.
bool vSetDevAttr(HDEVDB db, DEVRECID record, DevAttr attribute, const tagNETADDR& value);
bool vSetDevAttr(HDEVDB db, DEVRECID record, DevAttr attribute, const MacAddress& value);

/// Applies the change to each device up to the first empty address. Adding creates a missing device and
/// turns a new row's polling on; the other changes pass over devices that are not on the list.
/// `notify` is not used: readers follow the change time.
[[nodiscard]] bool bPutPollRequests(HDEVDB db, uint16_t notify, DbChange change,
                                    std::span<const tagPOLLREQ> requests);
[[nodiscard]] bool bPutPollRequests(HDEVDB db, uint16_t notify, DbChange change, HGLOBAL requests);
/// Adding turns a new row's polling and its discovery flag on.
[[nodiscard]] bool bPutRepNmm(HDEVDB db, uint16_t notify, DbChange change, const tagNETADDR& address);

/// The lists in the order of adding; nothing on failure.
std::optional<std::vector<tagPOLLLISTREC>> readPollList(HDEVDB db);
std::optional<std::vector<tagREPNMMREC>> readRepNmmList(HDEVDB db);
/// As many rows as the block holds; the rest of it is zeroed, so an empty row ends a shorter list.
[[nodiscard]] bool bReadPollList(HDEVDB db, HGLOBAL block);
[[nodiscard]] bool bReadRepNmmList(HDEVDB db, HGLOBAL block);

DEVRECID lGetLastPollRec(HDEVDB db);
DEVRECID lGetLastRepNmmRec(HDEVDB db);
DEVRECID lGetPollRecByNetAddr(HDEVDB db, uint16_t notify, const tagNETADDR& address);
DEVRECID lGetRepNmmRecByNetAddr(HDEVDB db, const tagNETADDR& address);
DEVRECID lFirstRepNmmRec(HDEVDB db);
DEVRECID lNextRepNmmRec(HDEVDB db);
/// 1 when another device of the same network is known as an advanced NMM.
int iFindRepNmmPeer(HDEVDB db, const tagNETADDR& removed, tagNETADDR& peer);

/// Stores the devices that a representative NMM reported. Leaves the change time alone.
bool vPutNmmStatus(HDEVDB db, uint8_t kind, std::span<const tagTOPOENTRY> entries);

/// Calendar seconds. Rises strictly with each change to the two lists or to a listed device's settings.
uint32_t lGetDevDbChangeTime(HDEVDB db);

}
