// HOSTRECS: the host platform's integration database, with its objects and its flat-network requests.
#pragma once

#include "platform/windows.h"
#include "services/devdb/records.h"
#include "shared/oid.h"

namespace norvessa::inline services {

class Database;

/// What the platform broadcasts.
inline const MessageId HX_DB_CHANGED = registerWindowMessage("HX_DB_CHANGED");
inline const MessageId HX_TABLES_READY = registerWindowMessage("HX_TABLES_READY");
/// The events that HOSTLINK gives the platform, which arrive as the registered messages of these names.
constexpr std::string_view hostRecordsChangedEvent = "QNDX_DB_CHANGED";
constexpr std::string_view representativeAddedEvent = "WM_REPNMM_ADDED";
constexpr std::string_view hostPlatformClass = "NorvessaHostPlatform";

enum HostWriter : uint16_t { WrittenByPlatform = 200, WrittenByHostlink = 201 };

#pragma pack(push, 1)
struct tagHXOBJECTREC {
    FixedText<40> name;
    tagNETADDR address;
    FixedText<40> type;
    uint16_t hasObjectId = 0;
    uint16_t agentFlag = AgentUnidentified;
    uint16_t change = DBCHG_ADD;
    HostWriter writer = WrittenByPlatform;
    uint32_t reserved = 0;
    uint32_t time = 0;
    uint16_t objectId[40] = {};
    uint16_t objectIdLength = 0;

    Oid sysObjectId() const;
    /// Cut to 40 sub-identifiers.
    void setSysObjectId(const Oid& oid);
};

/// Keyed by the network part of its address.
struct tagHXQUEUEREC {
    FixedText<40> name;
    tagNETADDR address;
    tagNETADDR representative;
    uint16_t withoutAgent = 0;
    uint16_t change = DBCHG_ADD;
    HostWriter writer = WrittenByPlatform;
    uint32_t reserved = 0;
    uint32_t time = 0;
};
#pragma pack(pop)
static_assert(sizeof(tagHXOBJECTREC) == 189 && sizeof(tagHXQUEUEREC) == 76);

/// An open handle. The holder of the lock must not wait; what it writes is one transaction.
class HostDb {
public:
    HostDb();
    HostDb(const HostDb&) = delete;
    ~HostDb() { vUnlockHostDb(); }

    [[nodiscard]] bool ok() const { return database_ != nullptr; }
    std::string errorText() const;
    [[nodiscard]] bool bLockHostDb();
    /// False when something written under the lock could not be stored; then none of it is.
    bool vUnlockHostDb();
    /// Releases the lock and undoes what was written under it.
    void vAbandonHostDb();

    /// In the order of their addresses. An object that the platform removed stays, with change code
    /// DBCHG_DELETE, until HOSTLINK writes that change in its own name.
    bool bFirstHostObject(tagHXOBJECTREC& record);
    bool bNextHostObject(tagHXOBJECTREC& record);
    bool bReadHostObject(const tagNETADDR& address, tagHXOBJECTREC& record);
    /// DBCHG_MODIFY needs the record to be there, DBCHG_ADD needs it not to be.
    [[nodiscard]] bool bWriteHostObject(const tagHXOBJECTREC& record, DbChange how);
    /// Modifies, else adds.
    [[nodiscard]] bool putObject(const tagHXOBJECTREC& record) {
        return bWriteHostObject(record, DBCHG_MODIFY) || bWriteHostObject(record, DBCHG_ADD);
    }

    bool bFirstHostQueue(tagHXQUEUEREC& record);
    bool bNextHostQueue(tagHXQUEUEREC& record);
    bool bReadHostQueue(const tagNETADDR& key, tagHXQUEUEREC& record);
    /// DBCHG_DELETE removes the request; anything else stores it.
    [[nodiscard]] bool bWriteHostQueue(const tagHXQUEUEREC& record, DbChange how);

private:
    template <class Record>
    bool readOne(std::string_view sql, const tagNETADDR& key, Record& record);

    Database* database_;
    std::optional<uint64_t> failuresAtLock_;
    tagNETADDR objectCursor_;
    tagNETADDR queueCursor_;
};

/// A starting HOSTLINK calls this, and is told to synchronise and that the tables are ready.
void vInitHostDb();
bool bSignalHostEvent(std::string_view name);
/// True when the platform's window took the block.
[[nodiscard]] bool bPostHostEvent(std::string_view name, HGLOBAL block);

// The platform's own side. Each gives an empty text, or says why it failed, and broadcasts HX_DB_CHANGED.
/// Adds the objects or changes them. An IP "BOX" also gets the flat-network request of its network.
[[nodiscard]] std::string addHostObjects(std::span<const tagHXOBJECTREC> objects);
[[nodiscard]] std::string removeHostObject(const tagNETADDR& address);
/// Those that have not been removed; nothing when the database cannot be opened.
std::optional<std::vector<tagHXOBJECTREC>> listHostObjects();

}
