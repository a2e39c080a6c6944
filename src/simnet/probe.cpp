// What the simulated probe does with packets: counting, filtering and capturing.
#include "simnet/probe.h"

#include "platform/clock.h"
#include "services/core/nmcore.h"

namespace norvessa::simnet {
namespace {

using namespace rmon;

// Only the values that the code compares with are named. Any other value takes the opposite
// branch; an accept type other than 1, for instance, accepts the packets that match no filter.
enum { AcceptMatched = 1, DataOn = 1, LockWhenFull = 1, Full = 2 };
enum StatusBit : uint32_t { TooLong = 1, TooShort = 2, BadChecksum = 4 };
// publish writes this many cells for a packet and dropOldest erases as many; the two must stay
// equal or cells would be left behind.
constexpr uint32_t capturedColumns = 7;
constexpr size_t macLength = 6;
constexpr size_t shortestFrame = 64;
// The largest size of each class, itself included: 64, 65 to 127, 128 to 255 and so on up to 1518.
constexpr size_t sizeClassEnds[] = {64, 127, 255, 511, 1023, 1518};
const Oid ifIndex{1, 3, 6, 1, 2, 1, 2, 2, 1, 1};
const Oid sysUpTime{1, 3, 6, 1, 2, 1, 1, 3, 0};

void count(SnmpValue& counter, size_t amount = 1) {
    // The cast makes the counter wrap as a 32-bit SNMP counter does: 4294967295 plus 1 becomes 0.
    counter.number = static_cast<uint32_t>(counter.number + amount);
}

void countPacket(const Row& row, ByteView packet, uint32_t status) {
    count(row[StatsPkts]);
    count(row[StatsOctets], packet.size());
    // A packet falls under one of these cases at most, and length goes before checksum: status 5,
    // long with a bad checksum, counts as a jabber and not as a CRC error too. Only packets
    // without these errors count as broadcast or multicast, which the lowest bit of the first byte
    // tells.
    if (status & TooLong)
        count(row[status & BadChecksum ? StatsJabbers : StatsOversize]);
    else if (status & TooShort)
        count(row[status & BadChecksum ? StatsFragments : StatsUndersize]);
    else if (status & BadChecksum)
        count(row[StatsCrcErrors]);
    else if (packet.size() >= macLength && packet[0] & 1)
        count(row[std::ranges::count(packet.first(macLength), 0xFF) == macLength ? StatsBroadcasts
                                                                                 : StatsMulticasts]);
    // Finds the first class whose end is not below the size: 100 bytes land in the class ending at
    // 127, the second. Shorter packets would land in the first class, so the lower limit is
    // checked apart; packets over 1518 bytes find no class. Packets with errors are counted here
    // too.
    const auto sizeClass = std::ranges::lower_bound(sizeClassEnds, packet.size());
    if (packet.size() >= shortestFrame && sizeClass != std::end(sizeClassEnds))
        count(row[StatsFirstSize + (sizeClass - sizeClassEnds)]);
}

/// Of the bits under the mask, those outside the not-mask must all be equal, and of those inside it, if there
/// are any, one must differ.
class BitMatch {
public:
    // Results add up over all calls, so one differing bit anywhere satisfies the not-mask for the
    // whole pattern. With wanted 0F, mask FF and not-mask F0, input 1F matches; 0F fails because
    // no bit under the not-mask differs, and 1E fails because its lowest bit does.
    BitMatch& add(int64_t input, int64_t wanted, int64_t mask, int64_t notMask) {
        const int64_t different = (input ^ wanted) & mask;
        equal_ = equal_ && (different & ~notMask) == 0;
        mustDiffer_ = mustDiffer_ || (notMask & mask) != 0;
        differs_ = differs_ || (different & notMask) != 0;
        return *this;
    }
    // Without a not-mask bit under the mask, equality is enough; a matcher that was given nothing
    // matches.
    bool matches() const { return equal_ && (differs_ || !mustDiffer_); }

private:
    bool equal_ = true;
    bool mustDiffer_ = false;
    bool differs_ = false;
};

bool matches(const Row& filter, ByteView packet, uint32_t status) {
    const Bytes& data = filter[FilterData].bytes;
    const Bytes& mask = filter[FilterMask].bytes;
    const Bytes& notMask = filter[FilterNotMask].bytes;
    const size_t offset = filter[FilterOffset].number;
    // A packet that ends before the pattern does cannot match.
    if (!holds(packet, offset, data.size()))
        return false;
    BitMatch match;
    // A mask shorter than the data goes on as FF and a not-mask as 0, so the bytes they do not
    // reach must be equal in full.
    for (size_t i = 0; i < data.size(); ++i)
        match.add(packet[offset + i], data[i], i < mask.size() ? mask[i] : 0xFF,
                  i < notMask.size() ? notMask[i] : 0);
    // The status bits get a matcher of their own: a difference in the data must not satisfy the
    // not-mask of the status, or the reverse.
    return match.matches() && BitMatch()
                                  .add(status, filter[FilterStatus].number, filter[FilterStatusMask].number,
                                       filter[FilterStatusNotMask].number)
                                  .matches();
}

// Both limits are clamped, so this never fails: of 100 bytes, offset 90 and length 20 give the
// last 10, and an offset beyond the end gives none.
ByteView slice(ByteView bytes, size_t offset, size_t length) {
    bytes = bytes.subspan(std::min(offset, bytes.size()));
    return bytes.first(std::min(length, bytes.size()));
}

}

Probe::Probe(Device& device, uint32_t interfaces)
    : device_(device), earlierRefresh_(device.refresh), started_(now()) {
    device.readCommunity = device.writeCommunity = defaultCommunity(DefaultCommunity::Probe);
    // try_emplace keeps a sysObjectID that the device already has.
    device.objects.try_emplace(oidOf("sysObjectID.0"), SnmpValue::objectId(makersEnterprise));
    device.onSet = std::bind_front(&Probe::set, this);
    // The up time is written before the earlier refresh runs, so that one has the last word on any
    // object. The function holds a pointer to this probe, as onSet does, which is why a probe
    // cannot be copied.
    device.refresh = [this](Device& self) {
        self.objects[sysUpTime] = {SnmpTag::TimeTicks, upTime()};
        if (earlierRefresh_)
            earlierRefresh_(self);
    };
    for (uint32_t interface = 1; interface <= interfaces; ++interface) {
        device.objects[joinOid(ifIndex, {interface})] = SnmpValue::integer(static_cast<int32_t>(interface));
        const Row own = row(statistics, interface);
        own.create();
        own[StatsDataSource].oid = joinOid(ifIndex, {interface});
        own[StatsOwner] = SnmpValue::text("monitor");
        // The row is written directly, past the rules of applySet, and becomes valid here.
        // create() must come first, as it resets all cells to their initial values.
        own[statistics.statusColumn()].number = Valid;
    }
}

Probe::~Probe() {
    // Puts back the refresh found at construction and leaves the device without a SET handler, so
    // neither calls into a probe that is gone.
    device_.onSet = nullptr;
    device_.refresh = earlierRefresh_;
}

uint32_t Probe::upTime() const {
    // Counts hundredths of a second, as TimeTicks do: 2.5 seconds give 250. The 32 bits wrap after
    // about 497 days.
    return static_cast<uint32_t>((now() - started_) / 10ms);
}

std::vector<uint32_t> Probe::rows(const Table& table) const {
    // Every row has a status cell, so walking that one column finds each row once, in ascending
    // order of index. Rows still under creation are included.
    const Oid column = joinOid(table.entry, {table.statusColumn()});
    std::vector<uint32_t> indexes;
    for (auto at = device_.objects.upper_bound(column);
         at != device_.objects.end() && startsWith(at->first, column); ++at)
        indexes.push_back(at->first.back());
    return indexes;
}

// Collects the valid rows whose given numeric column holds the value. The indexes are gathered
// first, so callers may change objects while they go through the result.
std::vector<Row> Probe::validRows(const Table& table, uint32_t column, int64_t value) const {
    std::vector<Row> found;
    for (const uint32_t index : rows(table))
        if (const Row candidate = row(table, index); candidate.isValid() && candidate[column].number == value)
            found.push_back(candidate);
    return found;
}

int32_t Probe::set(const std::vector<VarBind>& bindings, int32_t& errorIndex) {
    // A refused SET has changed no object, so the buffers need no adjusting either.
    if (const int32_t error = applySet(device_.objects, bindings, errorIndex))
        return error;
    // Buffers are adjusted only after the whole SET is in place. A row named by several bindings
    // is adjusted several times, which does no more than the first time.
    for (const VarBind& binding : bindings)
        if (startsWith(binding.name, buffers.entry))
            adjustBuffer(binding.name.back());
    return ErrorNone;
}

/// Brings a buffer into line with its control row.
void Probe::adjustBuffer(uint32_t index) {
    const Row control = row(buffers, index);
    // This covers a row that was removed and one put back under creation. The captured packets are
    // objects of their own, so they must be dropped one by one before the buffer is forgotten.
    if (!control.isValid()) {
        while (buffers_.contains(index) && !buffers_[index].packets.empty())
            dropOldest(index);
        buffers_.erase(index);
        return;
    }
    // The buffer is made when its row first becomes valid. Later SETs find it there and leave its
    // packets and turn-on time alone.
    if (buffers_.try_emplace(index, Buffer{now()}).second)
        control[BufferTurnOnTime].number = upTime();
    const int64_t requested = control[BufferRequested].number;
    // A negative request asks for as much as possible. With the default limit, 5000 is granted as
    // 5000, while -1 and 2000000 both give 1048576.
    control[BufferGranted].number = requested < 0 ? mostOctets : std::min<int64_t>(requested, mostOctets);
    while (std::cmp_greater(buffers_[index].octets, control[BufferGranted].number))
        dropOldest(index);
    // The download offset and slice may have changed, and they decide which part of each packet
    // the objects show. The buffer keeps all captured bytes, so the cells can be written anew.
    for (const Captured& packet : buffers_[index].packets)
        publish(control, packet);
}

void Probe::see(ByteView packet, uint32_t interface, uint32_t status) {
    // Counts packets on all interfaces, before anything is captured, so the first packet has id 1
    // and gaps between ids show what was not kept.
    ++packetsSeen_;
    for (const Row& counters : validRows(statistics, statistics.statusColumn(), Valid))
        if (counters[StatsDataSource].oid == joinOid(ifIndex, {interface}))
            countPacket(counters, packet, status);
    for (const Row& channel : validRows(channels, ChannelInterface, interface)) {
        if (!accepts(channel, packet, status))
            continue;
        // Matches are counted even while the channel's data control is off; only capturing depends
        // on it.
        count(channel[ChannelMatches]);
        if (channel[ChannelDataControl].number == DataOn)
            for (const Row& control : validRows(buffers, BufferChannel, channel.index))
                capture(control, packet, status);
    }
}

bool Probe::accepts(const Row& channel, ByteView packet, uint32_t status) const {
    // One matching filter is enough. A channel without valid filters has no match, so it accepts
    // nothing with accept type 1 and everything otherwise.
    const bool matched =
        std::ranges::any_of(validRows(filters, FilterChannel, channel.index),
                            [&](const Row& filter) { return matches(filter, packet, status); });
    return matched == (channel[ChannelAcceptType].number == AcceptMatched);
}

void Probe::capture(const Row& control, ByteView packet, uint32_t status) {
    Buffer& buffer = buffers_[control.index];
    const size_t sliceSize = control[BufferCaptureSlice].number;
    // A slice size of 0 means the whole packet.
    const ByteView kept = sliceSize == 0 ? packet : slice(packet, 0, sliceSize);
    const size_t room = control[BufferGranted].number;
    // In locking mode the first packet that does not fit closes the buffer: while the status is
    // Full, smaller ones that would fit are refused too. A packet larger than the whole grant is
    // refused in either mode, since dropping others could never make room for it.
    if (buffer.octets + kept.size() > room)
        control[BufferFullStatus].number = Full;
    if (kept.size() > room ||
        (control[BufferFullStatus].number == Full && control[BufferFullAction].number == LockWhenFull))
        return;
    // In the other mode the oldest packets give way. With 1000 octets granted and two packets of
    // 400 held, one of 300 pushes out the first and leaves 700.
    while (buffer.octets + kept.size() > room)
        dropOldest(control.index);
    // The index goes on rising after packets are dropped, so it is not used twice in a buffer's
    // life. The length is that of the whole packet, not of the slice kept.
    buffer.packets.push_back(
        {++buffer.lastIndex, packetsSeen_, toBytes(kept), packet.size(), now() - buffer.turnedOn, status});
    buffer.octets += kept.size();
    control[BufferCaptured].number = std::ssize(buffer.packets);
    publish(control, buffer.packets.back());
}

void Probe::publish(const Row& control, const Captured& packet) {
    const auto integer = [](auto value) { return SnmpValue::integer(static_cast<int32_t>(value)); };
    // The order is that of the table's columns: the loop below numbers them from 1.
    const SnmpValue cells[capturedColumns] = {
        integer(control.index),
        integer(packet.index),
        integer(packet.id),
        SnmpValue::octets(
            slice(packet.slice, control[BufferDownloadOffset].number, control[BufferDownloadSlice].number)),
        integer(packet.length),
        integer(packet.time.count()),
        integer(packet.status)};
    for (uint32_t column = 1; column <= capturedColumns; ++column)
        device_.objects[joinOid(capturedPackets, {column, control.index, packet.index})] = cells[column - 1];
}

void Probe::dropOldest(uint32_t index) {
    Buffer& buffer = buffers_[index];
    // The cells must go while the packet is still in front, because its index is part of their
    // names; its size is also needed before pop_front.
    for (uint32_t column = 1; column <= capturedColumns; ++column)
        device_.objects.erase(joinOid(capturedPackets, {column, index, buffer.packets.front().index}));
    buffer.octets -= buffer.packets.front().slice.size();
    buffer.packets.pop_front();
    // adjustBuffer also comes here after a SET has removed the control row. Writing to it then
    // would bring a single cell of it back.
    if (const Row control = row(buffers, index); control.exists())
        control[BufferCaptured].number = std::ssize(buffer.packets);
}

}
