// The control tables of the simulated probe, and the EntryStatus rules by which a SET changes them.
#pragma once

#include "services/snmp/codec.h"

#include <map>

namespace norvessa::simnet::rmon {

using Objects = std::map<Oid, SnmpValue>;

enum EntryStatus { Valid = 1, CreateRequest, UnderCreation, Invalid };
enum StatsColumn : uint32_t {
    StatsDataSource = 2,
    StatsDropEvents,
    StatsOctets,
    StatsPkts,
    StatsBroadcasts,
    StatsMulticasts,
    StatsCrcErrors,
    StatsUndersize,
    StatsOversize,
    StatsFragments,
    StatsJabbers,
    StatsCollisions,
    StatsFirstSize,
    StatsOwner = 20
};
enum FilterColumn : uint32_t {
    FilterChannel = 2,
    FilterOffset,
    FilterData,
    FilterMask,
    FilterNotMask,
    FilterStatus,
    FilterStatusMask,
    FilterStatusNotMask
};
enum ChannelColumn : uint32_t {
    ChannelInterface = 2,
    ChannelAcceptType,
    ChannelDataControl,
    ChannelMatches = 9,
    ChannelDescription,
    ChannelOwner
};
enum BufferColumn : uint32_t {
    BufferChannel = 2,
    BufferFullStatus,
    BufferFullAction,
    BufferCaptureSlice,
    BufferDownloadSlice,
    BufferDownloadOffset,
    BufferRequested,
    BufferGranted,
    BufferCaptured,
    BufferTurnOnTime
};

struct Column {
    enum Access { ReadOnly, UntilValid, Always };

    Access access;
    SnmpValue initial;
    /// Bounds a number, or the length of a string. A row whose values lie outside cannot become valid.
    int64_t least = 0;
    int64_t most = INT32_MAX;
};

struct Table {
    Oid entry;
    /// From column 1, the index, to the last one, the status.
    std::vector<Column> columns;

    uint32_t statusColumn() const { return static_cast<uint32_t>(columns.size()); }
};

extern const Table statistics, filters, channels, buffers;
/// The entry of captureBufferTable, which no SET changes.
extern const Oid capturedPackets;

/// A view of one row among a device's objects.
struct Row {
    Objects& objects;
    const Table& table;
    uint32_t index;

    Oid name(uint32_t column) const { return joinOid(table.entry, {column, index}); }
    SnmpValue& operator[](uint32_t column) const { return objects[name(column)]; }
    bool exists() const { return objects.contains(name(table.statusColumn())); }
    bool isValid() const { return exists() && (*this)[table.statusColumn()].number == Valid; }
    void create() const;
    void remove() const;
};

/// Applies a SET wholly or not at all, and gives the error-status. Other objects follow a device's plain
/// rule.
int32_t applySet(Objects& objects, const std::vector<VarBind>& bindings, int32_t& errorIndex);

}
