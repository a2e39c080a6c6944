// The life of a slot.
#include "popups/paneld/poll_table.h"

#include "platform/clock.h"
#include "platform/programs.h"
#include "services/reqpack/reqpack.h"
#include "translator/translator.h"

namespace norvessa::paneld {
namespace {

using std::chrono::seconds;

constexpr int mostSendsInAPass = 10;
constexpr Millis watchdogMargin = 5s;
constexpr Millis rangeMargin = 60s;
constexpr seconds longestTimeout = 65s;
constexpr int16_t once = -1;

/// The request identifier of a sent copy.
struct CopyId {
    uint8_t slot;
    uint8_t sequence;
};

void applyDescription(const GlobalBlock& block, const Description& device, Millis timeout) {
    const Locked locked = block.lock();
    tagHPD* const header = locked.as<tagHPD>();
    if (!header)
        return;
    if (timeout > 0s)
        header->timeoutMs = timeoutField(timeout);
    if (iGetHpdKind(header->ownTemplate) == RequestSet && !device.writeCommunity.empty())
        header->community = device.writeCommunity;
    else if (!device.readCommunity.empty())
        header->community = device.readCommunity;
}

}

void PollTable::Slot::setUp(HINSTANCE owner, uint16_t popupKey, GlobalBlock block, int16_t seconds) {
    *this = {};
    const auto header = readBlock<tagHPD>(block.handle());
    if (!header)
        return;
    library = owner;
    key = popupKey;
    request = std::move(block);
    interval = seconds;
    device = header->target;
    serviceTemplate = header->ownTemplate;
    kind = iGetHpdKind(serviceTemplate);
    watchdog = Millis(header->timeoutMs) + watchdogMargin + (kind == RequestRange ? rangeMargin : 0s);
    enter(kind == RequestSet ? State::Held : State::Due);
}

void PollTable::Slot::enter(State next) {
    state = next;
    lastTime = now();
}

void PollTable::Slot::report(PollStatus status) {
    enter(State::Idle);
    if (const auto callback = getProcAddress<PollStatusChange>(library, "iXPollStatusChange"))
        callback(key, status);
}

void PollTable::Slot::deliver(std::string_view service, const GlobalBlock& reply) const {
    if (const auto callback = getProcAddress<ReplyService>(library, service))
        callback(key, reply.handle());
}

PollTable::Slot* PollTable::find(uint16_t key) {
    const auto found = std::ranges::find_if(
        slots_, [=](const Slot& slot) { return slot.state != State::Free && slot.key == key; });
    return found != slots_.end() ? &*found : nullptr;
}

PollTable::Slot* PollTable::take(uint16_t key, const tagSETMIB& poll, int16_t interval) {
    GlobalBlock request(poll.request);
    const auto slot = std::ranges::find(slots_, State::Free, &Slot::state);
    if (slot == slots_.end())
        return nullptr;
    slot->setUp(poll.library, key, std::move(request), interval);
    return slot->state != State::Free ? &*slot : nullptr;
}

int PollTable::add(uint16_t key, const tagADDPOPUP& poll) {
    const Slot* const slot = take(key, poll.poll, poll.interval);
    if (slot && poll.sync)
        synchronise(key & popupIdMask);
    return slot ? numberOf(*slot) : 0;
}

int PollTable::set(uint16_t key, const tagSETMIB& poll) {
    Slot* const slot = take(key, poll, once);
    if (!slot)
        return 0;
    const auto given = std::bit_cast<CopyId>(readBlock<tagHPD>(slot->request.handle())->requestId);
    if (slot->kind == RequestSet && send(*slot, given.sequence))
        return numberOf(*slot);
    *slot = {};
    return 0;
}

int PollTable::remove(uint16_t key) {
    Slot* const slot = find(key);
    if (!slot)
        return 0;
    // The copy in flight borrows the request's template, so the request stays until the reply is back.
    if (slot->state == State::InFlight)
        slot->state = State::Held;
    else
        *slot = {};
    return numberOf(*slot);
}

int PollTable::change(uint16_t key, uint16_t selector, uint16_t value) {
    Slot* const slot = find(key);
    if (!slot)
        return 0;
    switch (selector) {
    case ChangeLibrary: slot->library = value; break;
    case ChangeKey: slot->key = value; break;
    case ChangeInterval: slot->interval = static_cast<int16_t>(value); break;
    case ChangeRequest:
        if (slot->state == State::Idle)
            slot->replaceRequest(GlobalBlock(value));
        else
            slot->pending = GlobalBlock(value);
        break;
    default: return 0;
    }
    return numberOf(*slot);
}

int PollTable::submit(uint16_t key) {
    Slot* const slot = find(key);
    if (!slot || (slot->state != State::Idle && slot->state != State::Held))
        return 0;
    slot->state = State::Due;
    return numberOf(*slot);
}

int PollTable::synchronise(uint16_t popupId) {
    std::vector<Slot*> members;
    Millis earliest = now();
    for (Slot& slot : slots_)
        if (popupId != 0 && slot.state != State::Free && (slot.key & popupIdMask) == popupId) {
            members.push_back(&slot);
            earliest = std::min(earliest, slot.lastTime);
        }
    for (Slot* const slot : members)
        slot->lastTime = earliest;
    return static_cast<int>(members.size());
}

bool PollTable::send(Slot& slot, uint8_t sequence) {
    GlobalBlock copy = GlobalBlock::copyOf(slot.request.lock().bytes());
    if (const Locked locked = copy.lock(); tagHPD* const header = locked.as<tagHPD>()) {
        const CopyId id{static_cast<uint8_t>(numberOf(slot) - 1), sequence != 0 ? sequence : ++slot.sequence};
        header->replyWindow = replyWindow_;
        header->requestId = std::bit_cast<uint16_t>(id);
    }
    if (!copy || !submitRequest(std::move(copy)))
        return false;
    slot.enter(State::InFlight);
    return true;
}

void PollTable::sendPass() {
    int sent = 0;
    for (Slot& slot : slots_) {
        const bool elapsed =
            slot.state == State::Idle && slot.interval >= 0 && now() - slot.lastTime > seconds(slot.interval);
        if (slot.state != State::Due && !elapsed)
            continue;
        if (!send(slot))
            slot.report(PollSendFailed);
        else if (++sent == mostSendsInAPass)
            return;
    }
}

void PollTable::watchdogPass() {
    for (Slot& slot : slots_)
        if (slot.state == State::InFlight && slot.interval > 0 && now() - slot.lastTime > slot.watchdog)
            slot.report(PollNoReply);
}

void PollTable::takeReply(GlobalBlock reply) {
    const auto header = readBlock<tagHPD>(reply.handle());
    if (!header)
        return;
    const auto id = std::bit_cast<CopyId>(header->requestId);
    Slot& slot = slots_[id.slot];
    // The slot may have gone to another request meanwhile, whose sequence counts from the start again.
    const auto isOurs = [&] {
        return slot.state != State::Free && slot.serviceTemplate == header->ownTemplate &&
               slot.device == header->target;
    };
    const auto isAwaited = [&] {
        return slot.state == State::InFlight && slot.sequence == id.sequence && !slot.pending;
    };
    if (!isOurs())
        return;
    if (slot.kind == RequestSet)
        slot.deliver("iXSetService", reply);
    else if (isAwaited())
        slot.deliver(slot.kind == RequestRange ? "iXRangeService" : "iXGetService", reply);
    if (!isOurs())
        return;
    const bool hasMore = slot.kind == RequestRange && header->result == XltrResult::MoreRows && isAwaited();
    if (hasMore && submitRequest(std::move(reply)))
        slot.enter(State::InFlight);
    else
        finishPoll(slot);
}

void PollTable::finishPoll(Slot& slot) {
    if (slot.state == State::Held || slot.kind == RequestSet)
        slot = {};
    else if (slot.interval < 0)
        slot.state = State::Held;
    else if (slot.pending)
        slot.replaceRequest(std::move(slot.pending));
    else
        slot.enter(State::Idle);
}

void PollTable::describe(const Description& device, WPARAM kind, uint32_t record) {
    const Millis timeout = std::min(seconds(device.timeoutSeconds), longestTimeout);
    for (Slot& slot : slots_) {
        if (slot.state == State::Free || slot.device != device.address)
            continue;
        applyDescription(slot.request, device, timeout);
        applyDescription(slot.pending, device, timeout);
        if (timeout > 0s)
            slot.watchdog = timeout + watchdogMargin;
        if (const auto callback = getProcAddress<DescriptionChange>(slot.library, "iXDBChange"))
            callback(slot.key, kind, record);
    }
}

}
