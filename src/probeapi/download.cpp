// Downloading a channel's capture buffer into a file, one packet for each GETNEXT.
#include "probeapi/channels.h"
#include "probeapi/diagnostics.h"

namespace norvessa::probeapi {
namespace {

enum Cell { IdCell, DataCell, LengthCell, TimeCell, StatusCell, CellCount };
constexpr uint32_t recordFieldsSize = 12;

Entries packetNames(const Channel& channel, uint32_t packet) {
    Entries names;
    for (Attribute cell = IdCell; cell < CellCount; ++cell)
        names.push_back(
            {static_cast<Attribute>(ATTR_captureBufferPacketID + cell), {channel.bufferRow, packet}});
    return names;
}

/// The index of the packet that the cells describe; nothing once the walk has left the buffer or stands
/// still.
std::optional<uint32_t> nextPacketIn(const Channel& channel, const Entries& cells) {
    const uint32_t packet = cells[IdCell].instance.empty() ? 0 : cells[IdCell].instance.back();
    const auto isCell = [](const Entry& cell, const Entry& name) {
        return cell.type != NV_NONE && cell.attribute == name.attribute && cell.instance == name.instance;
    };
    if (packet > channel.download->lastPacket &&
        std::ranges::equal(cells, packetNames(channel, packet), isCell))
        return packet;
    return std::nullopt;
}

Bytes packetRecord(const Channel& channel, const Entries& cells) {
    const auto number = [&](Cell cell) { return static_cast<uint32_t>(cells[cell].number); };
    const ByteView data = asBytes(cells[DataCell].bytes);
    return ByteWriter()
        .u32Be(recordFieldsSize + static_cast<uint32_t>(data.size()))
        .u32Be(number(TimeCell) + channel.captureStart)
        .u32Be(number(StatusCell))
        .u32Be(number(LengthCell))
        .bytes(data)
        .take();
}

/// The steps of a channel's running download. A copy travels with each request.
struct Downloader {
    Requests& requests;
    ChannelPointer channel;

    bool fetch() const {
        return requests
            .read(REQUEST_GETNEXT, channel->target, packetNames(*channel, channel->download->lastPacket),
                  std::bind_front(&Downloader::onPacket, *this))
            .has_value();
    }

    void onFlowOff(const Outcome& outcome) const {
        if (!outcome.done || !channel->download->file || !fetch())
            end(false, outcome.timeStamp);
    }

    void onPacket(const Outcome& outcome) const {
        if (channel->closed())
            return;
        Download& download = *channel->download;
        if (!outcome.done || !download.file)
            return end(false, outcome.timeStamp);
        const auto packet = nextPacketIn(*channel, outcome.request.entries);
        if (!packet || download.written >= download.limit || download.stopAsked)
            return end(true, outcome.timeStamp);
        if (!download.file->write(packetRecord(*channel, outcome.request.entries)))
            return end(fail(Fault::CaptureFile), outcome.timeStamp);
        download.lastPacket = *packet;
        const uint32_t written = ++download.written;
        download.listener.tell(CHANNEL_DOWNLOAD, channel->name.c_str(), true, outcome.timeStamp, &written);
        if (channel->closed() || fetch()) // The callback may have closed the channel.
            return;
        fail("Internal error: Can't generate the get_next channel {}\nUser action: notify ZERUL support",
             channel->name);
        end(true, outcome.timeStamp);
    }

    void end(bool keepFile, uint32_t timeStamp) const {
        std::unique_ptr<Download> download = std::move(channel->download);
        const Listener listener = download->file ? download->listener : Listener();
        const bool done =
            keepFile && download->file && (download->file->commit() || fail(Fault::CaptureFile));
        download.reset();
        switchFlow(requests, channel, FlowOn);
        const int32_t endMark = -1; // As wide as the counts before it, for callers that read all alike.
        listener.tell(CHANNEL_DOWNLOAD, channel->name.c_str(), done, timeStamp, done ? &endMark : nullptr);
    }
};

}

bool startDownload(Requests& requests, const ChannelPointer& channel, int16_t maxPackets,
                   std::string_view file, Listener listener) {
    if (!channel->hasBuffer || channel->download)
        return fail(channel->download ? Fault::DownloadRunning : Fault::NoBuffer);
    std::unique_ptr<Download> download(new Download{listener, maxPackets < 0 ? UINT32_MAX : maxPackets});
    // Other people's packets are for the operator's eyes only.
    if (!download->file.emplace(hostPath(file), FileAccess::Private).ok())
        return fail(Fault::CaptureFile);
    channel->download = std::move(download);
    const Downloader downloader{requests, channel};
    // A buffer that wraps would move on under the walk.
    const bool sent =
        channel->fullAction == WHEN_FULL_WRAP
            ? switchFlow(requests, channel, FlowOff, std::bind_front(&Downloader::onFlowOff, downloader))
            : downloader.fetch();
    if (!sent)
        channel->download.reset();
    return sent;
}

}
