// The client's callback and the result queue.
#include "discovery/bindscan/delivery.h"

#include "discovery/scankit/blocks.h"
#include "discovery/scankit/scankit.h"

namespace norvessa::bindscan {
namespace {

using namespace scankit;

bool inUse(const ResultBlock& slot) {
    return slot.count != 0;
}

/// Frees the nested blocks that a queued copy was given, before the copy itself goes.
void freeNested(const ResultBlock& block) {
    if (!block.ownsNested)
        return;
    for (const tagDISCDEVICE& record :
         recordsIn<tagDISCDEVICE>(block.records.handle(), block.count).value_or(std::vector<tagDISCDEVICE>()))
        GlobalBlock{record.nested};
}

}

CDiscBlockQueue::~CDiscBlockQueue() {
    std::ranges::for_each(slots_, freeNested);
}

void CDiscBlockQueue::put(ResultBlock block) {
    const auto free = std::ranges::find_if_not(slots_, inUse);
    (free != slots_.end() ? *free : slots_.emplace_back()) = std::move(block);
}

std::optional<ResultBlock> CDiscBlockQueue::take() {
    const auto used = std::ranges::find_if(slots_, inUse);
    return used != slots_.end() ? std::optional(std::exchange(*used, ResultBlock())) : std::nullopt;
}

size_t CDiscBlockQueue::size() const {
    return std::ranges::count_if(slots_, inUse);
}

void Delivery::connect(HWND client, Sender sender) {
    client_ = client;
    sender_ = sender;
    if (isWindow(client))
        callback_ =
            reinterpret_cast<DiscoveryCallback>(sendMessage(client, WM_QNDX_GET_CALLBACK, ipxServerKind));
}

int32_t Delivery::call(CallbackCode code, const ResultBlock& block, uint16_t& accepted) {
    if (!callback_ || !isWindow(client_))
        return 0;
    return callback_(code, block.count, block.records.handle(), sender_.instance, sender_.task,
                     sender_.window, sender_.identifier, &accepted);
}

bool Delivery::offer(ResultBlock block) {
    uint16_t accepted = 0;
    const bool refused = call(CallbackRecords, block, accepted) == restRefused && accepted < block.count;
    HGLOBAL rest = 0;
    uint16_t count = 0;
    if (refused && UICOPYOVERFLOWDEVICES(block.records.handle(), block.count, accepted, &rest, &count))
        queue_.put({GlobalBlock(rest), count, true});
    freeNested(block);
    return !refused;
}

void Delivery::deliver(std::span<const tagDISCDEVICE> records) {
    while (!records.empty()) {
        const auto count = static_cast<uint16_t>(std::min<size_t>(records.size(), UINT16_MAX));
        if (GlobalBlock block = blockOf(records.first(count)))
            offer({std::move(block), count});
        records = records.subspan(count);
    }
}

void Delivery::deliverQueued() {
    while (auto block = queue_.take())
        if (!offer(std::move(*block)))
            return;
}

void Delivery::reportEnd() {
    uint16_t accepted = 0;
    call(CallbackEnd, ResultBlock(), accepted);
}

}
