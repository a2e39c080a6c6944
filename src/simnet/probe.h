// A simulated RMON probe (RFC 1757): the statistics, filter and capture groups.
#pragma once

#include "simnet/device.h"
#include "simnet/rmon_tables.h"

#include <deque>

namespace norvessa::simnet {

/// Turns a device into a probe by taking its `onSet` and adding to its `refresh`; the rows are among the
/// device's objects. Must go before the device does. Channels raise no events.
class Probe {
public:
    /// Each interface gets a statistics row of the same number, owned by "monitor". The device takes the
    /// suite's probe community for reading and writing.
    explicit Probe(Device& device, uint32_t interfaces = 1);
    Probe(const Probe&) = delete;
    ~Probe();

    /// A packet passes on an interface. `status` holds its error bits: 1 long, 2 short, 4 bad checksum.
    void see(ByteView packet, uint32_t interface = 1, uint32_t status = 0);
    /// The indexes of a table's rows, valid or not.
    std::vector<uint32_t> rows(const rmon::Table& table) const;

    /// The most that one buffer is granted.
    int32_t mostOctets = 1 << 20;

private:
    struct Captured {
        uint32_t index;
        uint32_t id;
        Bytes slice;
        size_t length;
        Millis time;
        uint32_t status;
    };
    struct Buffer {
        Millis turnedOn;
        std::deque<Captured> packets;
        size_t octets = 0;
        uint32_t lastIndex = 0;
    };

    rmon::Row row(const rmon::Table& table, uint32_t index) const { return {device_.objects, table, index}; }
    std::vector<rmon::Row> validRows(const rmon::Table& table, uint32_t column, int64_t value) const;
    uint32_t upTime() const;
    int32_t set(const std::vector<VarBind>& bindings, int32_t& errorIndex);
    void adjustBuffer(uint32_t index);
    bool accepts(const rmon::Row& channel, ByteView packet, uint32_t status) const;
    void capture(const rmon::Row& control, ByteView packet, uint32_t status);
    void publish(const rmon::Row& control, const Captured& packet);
    void dropOldest(uint32_t index);

    Device& device_;
    std::function<void(Device&)> earlierRefresh_;
    Millis started_;
    uint32_t packetsSeen_ = 0;
    std::map<uint32_t, Buffer> buffers_;
};

}
