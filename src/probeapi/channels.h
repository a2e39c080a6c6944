// Capture channels: the table of open ones, their rows on the probe, questions about them and downloads.
#pragma once

#include "platform/files.h"
#include "probeapi/filters.h"
#include "probeapi/requests.h"

namespace norvessa::probeapi {

/// A caller's channel callback with its argument.
struct Listener {
    CHANNELPROC callback = nullptr;
    intptr_t argument = 0;

    void tell(uint16_t code, const char* name, bool done, uint32_t timeStamp,
              const void* result = nullptr) const {
        if (callback)
            callback(code, name, argument, done, timeStamp, result);
    }
};

struct Download {
    Listener listener;
    uint32_t limit;
    std::optional<FileReplacement> file; ///< None once cancelled.
    uint32_t written = 0;
    uint32_t lastPacket = 0;
    bool stopAsked = false;
};

/// Each request shares its channel, so an answer finds the very channel that it was for, even when that has
/// been closed and another opened under its name.
struct Channel {
    enum class State { Opening, Ready, Closed };

    std::string name;
    uint16_t media;
    tagPROBETARGET target;
    bool hasBuffer;
    uint16_t sliceSize;
    uint32_t maxOctets;
    uint16_t fullAction;

    Listener opener;
    Filters filters; ///< Until their rows are asked for.
    size_t filtersAwaited = 0;
    uint32_t openTimeStamp = 0;

    State state = State::Opening;
    uint32_t channelRow = 0; ///< Rows are 0 until they are made.
    std::vector<uint32_t> filterRows;
    uint32_t bufferRow = 0;
    uint32_t captureStart = 0; ///< Milliseconds since local midnight.
    Listener closeListener;
    std::unique_ptr<Download> download;

    bool closed() const { return state == State::Closed; }
};
using ChannelPointer = std::shared_ptr<Channel>;

enum DataControl { FlowOn = 1, FlowOff = 2 };

class Channels {
public:
    Channels(const Settings& settings, Requests& requests);

    bool open(const tagCHANNELDESC& descriptor, Listener listener);
    void close(const ChannelPointer& channel);
    bool closeAll();

    /// Null for an unknown name; findReady also for a channel that is not ready.
    ChannelPointer find(const char* name) const;
    ChannelPointer findReady(const char* name) const;
    std::vector<ChannelPointer> readyOn(const tagPROBETARGET& target) const;

private:
    using RowMade = void (Channels::*)(const ChannelPointer&, uint32_t row, uint32_t timeStamp);

    bool createRow(const ChannelPointer& channel, Entries columns, RowMade onMade);
    void onChannelRow(const ChannelPointer& channel, uint32_t row, uint32_t timeStamp);
    void onFilterRow(const ChannelPointer& channel, uint32_t row, uint32_t timeStamp);
    void afterFilters(const ChannelPointer& channel);
    void onBufferRow(const ChannelPointer& channel, uint32_t row, uint32_t timeStamp);
    void failOpen(const ChannelPointer& channel, uint32_t timeStamp);

    const Settings& settings_;
    Requests& requests_;
    Registry<Channel> table_;
    bool used_ = false;
    std::optional<std::string> dataRoot_;
};

// channel_queries.cpp. Channels must be ready.

/// Whether an answer has filled the cell; the diagnostic hook hears when it has not.
bool hasNumber(const Entry& cell);
/// `code` is CHANNEL_MATCHES, CHANNEL_PACKETS or CHANNEL_BUFFER_FULL.
bool askChannel(Requests& requests, const ChannelPointer& channel, uint16_t code, Listener listener);
/// `completion` is not called when the channel has been closed meanwhile.
bool switchFlow(Requests& requests, const ChannelPointer& channel, DataControl flow,
                Completion completion = {});
bool askStatus(Requests& requests, const tagPROBETARGET& target, std::vector<ChannelPointer> channels,
               Listener listener);

// download.cpp

bool startDownload(Requests& requests, const ChannelPointer& channel, int16_t maxPackets,
                   std::string_view file, Listener listener);

}
