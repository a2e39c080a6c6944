// Opening and closing channels: the channel row, then the filter rows, then the buffer row.
#include "probeapi/channels.h"

#include "platform/clock.h"
#include "probeapi/diagnostics.h"

namespace norvessa::probeapi {
namespace {

constexpr int expectedChannels = 53;
constexpr int downloadSliceSize = 1000;
constexpr int eventReady = 1;
enum AcceptType { AcceptMatched = 1, AcceptFailed };
enum FullAction { LockWhenFull = 1, WrapWhenFull };

std::string countedName(std::string_view name) {
    return std::string(name.substr(0, CHANNEL_NAME_SIZE - 1));
}

Entries channelColumns(const Channel& channel, bool accept) {
    return {Entry::integer(ATTR_channelIfIndex, channel.target.interfaceIndex),
            Entry::integer(ATTR_channelAcceptType, accept ? AcceptMatched : AcceptFailed),
            Entry::integer(ATTR_channelDataControl, FlowOn),
            Entry::integer(ATTR_channelTurnOnEventIndex, 0),
            Entry::integer(ATTR_channelTurnOffEventIndex, 0),
            Entry::integer(ATTR_channelEventIndex, 0),
            Entry::integer(ATTR_channelEventStatus, eventReady),
            Entry::string(ATTR_channelDescription, NV_TEXT, channel.name)};
}

Entries filterColumns(const Channel& channel, const Filter& filter) {
    const auto octets = [&](Attribute attribute, ByteView bytes) {
        return Entry::string(attribute, NV_OCTETS, asText(bytes.first(filter.length())));
    };
    return {Entry::integer(ATTR_filterChannelIndex, channel.channelRow),
            Entry::integer(ATTR_filterPktDataOffset, 0),
            octets(ATTR_filterPktData, filter.data),
            octets(ATTR_filterPktDataMask, filter.mask),
            octets(ATTR_filterPktDataNotMask, filter.notMask),
            Entry::integer(ATTR_filterPktStatus, filter.status),
            Entry::integer(ATTR_filterPktStatusMask, filter.statusMask),
            Entry::integer(ATTR_filterPktStatusNotMask, 0)};
}

Entries bufferColumns(const Channel& channel) {
    return {Entry::integer(ATTR_bufferControlChannelIndex, channel.channelRow),
            Entry::integer(ATTR_bufferControlFullAction,
                           channel.fullAction == WHEN_FULL_STOP ? LockWhenFull : WrapWhenFull),
            Entry::integer(ATTR_bufferControlCaptureSliceSize, channel.sliceSize),
            Entry::integer(ATTR_bufferControlDownloadSliceSize, downloadSliceSize),
            Entry::integer(ATTR_bufferControlDownloadOffset, 0),
            Entry::integer(ATTR_bufferControlMaxOctetsRequested, channel.maxOctets)};
}

uint32_t millisSinceMidnight() {
    using namespace std::chrono;
    const time_t calendar = calendarTime();
    std::tm local{};
    localtime_r(&calendar, &local);
    // The desktop's calendar counts whole seconds. When it is the host's, the host knows the fraction.
    const Millis fraction = duration_cast<Millis>(system_clock::now() - system_clock::from_time_t(calendar));
    const Millis time = hours(local.tm_hour) + minutes(local.tm_min) + seconds(local.tm_sec);
    return static_cast<uint32_t>((time + (fraction >= 0s && fraction < 2s ? fraction : 0ms)).count());
}

void becomeReady(Channel& channel, uint32_t octetsGranted) {
    channel.state = Channel::State::Ready;
    const tagCHANNELOPENED result{channel.hasBuffer, channel.maxOctets, octetsGranted};
    channel.opener.tell(CHANNEL_OPENED, channel.name.c_str(), true, channel.openTimeStamp, &result);
}

}

Channels::Channels(const Settings& settings, Requests& requests)
    : settings_(settings), requests_(requests), table_(expectedChannels) {}

ChannelPointer Channels::find(const char* name) const {
    const ChannelPointer channel = name ? table_.find(countedName(name)) : nullptr;
    if (!channel)
        fail(used_ ? Fault::UnknownChannel : Fault::NoChannelTable);
    return channel;
}

ChannelPointer Channels::findReady(const char* name) const {
    const ChannelPointer channel = find(name);
    if (!channel || channel->state == Channel::State::Ready)
        return channel;
    fail(Fault::NotReady);
    return nullptr;
}

std::vector<ChannelPointer> Channels::readyOn(const tagPROBETARGET& target) const {
    auto channels = table_.all();
    std::erase_if(channels, [&](const ChannelPointer& channel) {
        return channel->state != Channel::State::Ready || hostOf(channel->target) != hostOf(target) ||
               channel->target.interfaceIndex != target.interfaceIndex;
    });
    return channels;
}

bool Channels::open(const tagCHANNELDESC& descriptor, Listener listener) {
    used_ = true;
    if (!dataRoot_ && !(dataRoot_ = dataRoot()))
        return fail(Fault::NoDataRoot);
    const char* const name = descriptor.name;
    if (!name || table_.find(countedName(name)))
        return fail(Fault::ChannelExists);
    auto filters = buildFilters(descriptor, *dataRoot_);
    if (!filters)
        return fail(Fault::BadFilters);
    const auto channel = std::make_shared<Channel>(Channel{
        countedName(name), descriptor.media, descriptor.target, descriptor.bufferWanted != 0,
        descriptor.sliceSize, descriptor.maxOctets, descriptor.fullAction, listener, std::move(*filters)});
    if (!table_.add(channel->name, channel))
        return fail(Fault::ChannelTable);
    if (createRow(channel, channelColumns(*channel, descriptor.accept), &Channels::onChannelRow))
        return true;
    table_.take(channel->name);
    return false;
}

bool Channels::createRow(const ChannelPointer& channel, Entries columns, RowMade onMade) {
    const std::string_view table = tableOf(columns.front().attribute);
    for (const tagNVENTRY& column : defaultColumns(settings_, table, 1))
        columns.push_back(Entry::string(column.attribute, column.type, +column.value.text));
    const auto onAnswer = [this, channel, table, onMade](const Outcome& outcome) {
        if (!outcome.done)
            failOpen(channel, outcome.timeStamp);
        else if (channel->closed())
            requests_.removeRow(channel->target, table, outcome.request.row);
        else
            (this->*onMade)(channel, outcome.request.row, outcome.timeStamp);
    };
    return requests_.createRow(channel->target, std::move(columns), 0, onAnswer).has_value();
}

void Channels::onChannelRow(const ChannelPointer& channel, uint32_t row, uint32_t timeStamp) {
    channel->channelRow = row;
    channel->openTimeStamp = timeStamp;
    channel->filtersAwaited = channel->filters.size();
    for (const Filter& filter : std::exchange(channel->filters, {}))
        if (!createRow(channel, filterColumns(*channel, filter), &Channels::onFilterRow))
            return failOpen(channel, timeStamp);
    afterFilters(channel);
}

void Channels::onFilterRow(const ChannelPointer& channel, uint32_t row, uint32_t) {
    channel->filterRows.push_back(row);
    --channel->filtersAwaited;
    afterFilters(channel);
}

void Channels::afterFilters(const ChannelPointer& channel) {
    if (channel->filtersAwaited > 0)
        return;
    if (!channel->hasBuffer)
        becomeReady(*channel, 0);
    else if (!createRow(channel, bufferColumns(*channel), &Channels::onBufferRow))
        failOpen(channel, channel->openTimeStamp);
}

void Channels::onBufferRow(const ChannelPointer& channel, uint32_t row, uint32_t timeStamp) {
    channel->bufferRow = row;
    channel->captureStart = millisSinceMidnight();
    const auto onAnswer = [this, channel](const Outcome& outcome) {
        const Entry& granted = outcome.request.entries.front();
        if (!outcome.done || !hasNumber(granted))
            failOpen(channel, outcome.timeStamp);
        else if (!channel->closed())
            becomeReady(*channel, static_cast<uint32_t>(granted.number));
    };
    if (!requests_.read(REQUEST_GET, channel->target, {{ATTR_bufferControlMaxOctetsGranted, {row}}},
                        onAnswer))
        failOpen(channel, timeStamp);
}

void Channels::failOpen(const ChannelPointer& channel, uint32_t timeStamp) {
    if (channel->closed())
        return;
    fail(Fault::ChannelRequest);
    close(channel);
    channel->opener.tell(CHANNEL_OPENED, channel->name.c_str(), false, timeStamp);
}

void Channels::close(const ChannelPointer& channel) {
    if (channel->closed()) // Its close callback is running.
        return;
    channel->state = Channel::State::Closed;
    channel->download.reset();
    if (channel->bufferRow != 0)
        requests_.removeRow(channel->target, "bufferControlTable", channel->bufferRow);
    for (const uint32_t row : channel->filterRows)
        requests_.removeRow(channel->target, "filterTable", row);
    if (channel->channelRow != 0) // Before the callback, which may close the library.
        requests_.removeRow(channel->target, "channelTable", channel->channelRow);
    channel->closeListener.tell(CHANNEL_CLOSED, channel->name.c_str(), true, 0);
    table_.take(channel->name);
}

bool Channels::closeAll() {
    for (const ChannelPointer& channel : table_.all())
        close(channel);
    return used_ || fail(Fault::NoChannelTable);
}

}
