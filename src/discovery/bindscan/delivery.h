// Handing records to the discovery client, and keeping what it refuses.
#pragma once

#include "discovery/bindscan/settings.h"
#include "platform/memory.h"
#include "shared/discovery_results.h"

namespace norvessa::bindscan {

struct ResultBlock {
    GlobalBlock records;
    uint16_t count = 0;
    bool ownsNested = false; ///< A copy for the queue, whose records' nested blocks are its own.
};

/// Slots that are filled and emptied lowest first. There is always one more, so nothing is lost.
class CDiscBlockQueue {
public:
    CDiscBlockQueue() = default;
    CDiscBlockQueue(const CDiscBlockQueue&) = delete;
    ~CDiscBlockQueue();
    void put(ResultBlock block);
    std::optional<ResultBlock> take();
    size_t size() const;

private:
    std::vector<ResultBlock> slots_;
};

/// Without a client, or once its window has gone, records are dropped.
class Delivery {
public:
    /// Who the callback says is calling.
    struct Sender {
        HINSTANCE instance = 0;
        TaskId task = 0;
        HWND window = 0;
        uint16_t identifier = 0;
    };

    /// Asks the client for its callback.
    void connect(HWND client, Sender sender);
    /// The client hears nothing more.
    void disconnect() { callback_ = nullptr; }

    void deliver(std::span<const tagDISCDEVICE> records);
    /// Offers queued blocks until the client refuses part of one.
    void deliverQueued();
    size_t queuedBlocks() const { return queue_.size(); }
    void reportEnd();

private:
    /// False when the client refused a rest, which is then queued.
    bool offer(ResultBlock block);
    int32_t call(CallbackCode code, const ResultBlock& block, uint16_t& accepted);

    HWND client_ = 0;
    Sender sender_;
    DiscoveryCallback callback_ = nullptr;
    CDiscBlockQueue queue_;
};

}
