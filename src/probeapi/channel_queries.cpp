// Questions about ready channels, and their flow switch.
#include "probeapi/channels.h"
#include "probeapi/diagnostics.h"

namespace norvessa::probeapi {
namespace {

constexpr int spaceAvailable = 1;
constexpr size_t mostCellsOfAChannel = 3;
constexpr size_t channelsInOneGet = NV_MAX_ENTRIES / mostCellsOfAChannel;

Completion whileOpen(const ChannelPointer& channel, Completion completion) {
    return [channel, completion = std::move(completion)](const Outcome& outcome) {
        if (!outcome.done)
            fail(Fault::ChannelRequest);
        if (completion && !channel->closed())
            completion(outcome);
    };
}

Entry cellFor(const Channel& channel, uint16_t code) {
    if (code == CHANNEL_MATCHES)
        return {ATTR_channelMatches, {channel.channelRow}};
    if (code == CHANNEL_PACKETS)
        return {ATTR_bufferControlCapturedPackets, {channel.bufferRow}};
    return {ATTR_bufferControlFullStatus, {channel.bufferRow}};
}

Entries statusCells(const Channel& channel) {
    if (!channel.hasBuffer)
        return {cellFor(channel, CHANNEL_MATCHES)};
    return {cellFor(channel, CHANNEL_MATCHES),
            {ATTR_channelDataControl, {channel.channelRow}},
            cellFor(channel, CHANNEL_BUFFER_FULL)};
}

tagCHANNELSTATUS statusFrom(const Channel& channel, std::span<const Entry> cells) {
    enum { Matches, Flow, FullStatus };
    tagCHANNELSTATUS result{};
    channel.name.copy(result.name, sizeof result.name - 1);
    result.status = channel.closed()                        ? STATUS_CHANNEL_GONE
                    : std::ranges::all_of(cells, hasNumber) ? STATUS_ANSWERED
                                                            : STATUS_NO_VALUE;
    if (result.status != STATUS_ANSWERED)
        return result;
    result.matches = static_cast<uint32_t>(cells[Matches].number);
    if (channel.hasBuffer) {
        const bool hasRoom =
            channel.fullAction == WHEN_FULL_WRAP || cells[FullStatus].number == spaceAvailable;
        result.captureState = cells[Flow].number != FlowOff && hasRoom ? CAPTURE_RUNNING : CAPTURE_STOPPED;
    }
    return result;
}

/// Asks about as many channels as fit one GET, then about the next ones, and reports them all together.
struct StatusRequest : std::enable_shared_from_this<StatusRequest> {
    StatusRequest(Requests& requests, const tagPROBETARGET& target, std::vector<ChannelPointer> channels,
                  Listener listener)
        : requests(requests), target(target), channels(std::move(channels)), listener(listener) {}

    bool askNext() {
        Entries names;
        for (const size_t end = std::min(asked + channelsInOneGet, channels.size()); asked < end; ++asked)
            std::ranges::move(statusCells(*channels[asked]), std::back_inserter(names));
        return requests
            .read(REQUEST_GET, target, std::move(names),
                  std::bind_front(&StatusRequest::onAnswer, shared_from_this()))
            .has_value();
    }

    void onAnswer(const Outcome& outcome) {
        std::ranges::copy(outcome.request.entries, std::back_inserter(cells));
        if (outcome.done && asked == channels.size())
            report(outcome.timeStamp);
        else if (!outcome.done || !askNext())
            listener.tell(CHANNEL_STATUS, target.host, fail(Fault::ChannelRequest), outcome.timeStamp);
    }

    void report(uint32_t timeStamp) const {
        tagCHANNELSTATUSLIST list{};
        std::span<const Entry> rest = cells;
        for (const ChannelPointer& channel : channels) {
            const size_t count = statusCells(*channel).size();
            list.channels[list.count++] = statusFrom(*channel, rest.first(count));
            rest = rest.subspan(count);
        }
        listener.tell(CHANNEL_STATUS, target.host, true, timeStamp, &list);
    }

    Requests& requests;
    tagPROBETARGET target;
    std::vector<ChannelPointer> channels;
    Listener listener;
    size_t asked = 0;
    Entries cells;
};

}

bool hasNumber(const Entry& cell) {
    return cell.isNumber() || fail(Fault::NoValue);
}

bool askChannel(Requests& requests, const ChannelPointer& channel, uint16_t code, Listener listener) {
    if (code != CHANNEL_MATCHES && !channel->hasBuffer)
        return fail(Fault::NoBuffer);
    if (code == CHANNEL_BUFFER_FULL && channel->fullAction != WHEN_FULL_STOP)
        return fail(Fault::BufferWraps);
    const auto onAnswer = [channel, code, listener](const Outcome& outcome) {
        const Entry& cell = outcome.request.entries.front();
        const bool done = outcome.done && hasNumber(cell);
        const auto value =
            static_cast<uint32_t>(code == CHANNEL_BUFFER_FULL ? cell.number != spaceAvailable : cell.number);
        listener.tell(code, channel->name.c_str(), done, outcome.timeStamp, done ? &value : nullptr);
    };
    return requests
        .read(REQUEST_GET, channel->target, {cellFor(*channel, code)}, whileOpen(channel, onAnswer))
        .has_value();
}

bool switchFlow(Requests& requests, const ChannelPointer& channel, DataControl flow, Completion completion) {
    return requests
        .updateRow(channel->target, {Entry::integer(ATTR_channelDataControl, flow)}, channel->channelRow,
                   whileOpen(channel, std::move(completion)))
        .has_value();
}

bool askStatus(Requests& requests, const tagPROBETARGET& target, std::vector<ChannelPointer> channels,
               Listener listener) {
    channels.resize(std::min<size_t>(channels.size(), CHANNEL_MAX_LISTED));
    return !channels.empty() &&
           std::make_shared<StatusRequest>(requests, target, std::move(channels), listener)->askNext();
}

}
