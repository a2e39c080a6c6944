// The device poll table, its cycles and its answers.
#include "polling/statmon/device_poller.h"

#include "platform/windows.h"
#include "services/alerthub/alerthub.h"
#include "services/devdb/agntbook.h"

#include <fmt/format.h>

namespace norvessa::polling {
namespace {

// Polls a table of devices and sends a trap when one changes between up and down. `tick` sends
// StepPoll to the POLL window, and `SendOVPollRequest` handles one entry per pass, so a cycle
// walks the table once and then rests until the cycle timer fires. Answers come back to
// `onAnswer`, which finds the entry by the position and generation in the request id. Changes to
// the table set `restart_`, which brings back the fast cycles, where whatever is not up is asked
// regardless of its countdown.
constexpr int generations = 16;
constexpr uint16_t leastIntervalSeconds = 10;
constexpr int leastStepTicks = 50;
constexpr int fastPassTicks = 1;
constexpr int passTicks = 2;
constexpr int pollsBeforeDown = 2;
constexpr Millis leastEchoTimeout = 15s;
constexpr Millis graceAfterTimeout = 5s;

// An interval below 10 s counts as 10 s.
int intervalTicks(const tagPOLLREQ& request) {
    return std::max<int>(request.intervalSeconds, leastIntervalSeconds) * ticksPerSecond;
}

/// The device's own time-out, else its representative's, else none.
uint16_t timeoutSeconds(const tagNETADDR& device, const tagNETADDR& representative) {
    uint16_t seconds = 0;
    const bool found =
        bGetSnmpParams(device, ParamTimeout, nullptr, seconds) ||
        (!representative.empty() && bGetSnmpParams(representative, ParamTimeout, nullptr, seconds));
    // After a failed lookup `seconds` is not relied on. The 0 is later raised to the least
    // time-out by `boundedTimeout`.
    return found ? seconds : 0;
}

}

bool isAllOnes(const tagNETADDR& address) {
    return std::ranges::all_of(address.bytes(), [](uint8_t byte) { return byte == 0xFF; });
}

bool DevicePoller::isUp(const tagNETADDR& address) const {
    const auto entry = std::ranges::find(table_, address, &tagPOLLTABLEENTRY::address);
    return entry != table_.end() && entry->reported == Reported::Up;
}

// The length of a cycle: 10 entries give the least 50 ticks, 100 entries give 200.
int DevicePoller::stepTicks() const {
    return std::max(passTicks * static_cast<int>(table_.size()), leastStepTicks);
}

// Keeps the table sorted. An address already present, or one beyond the 250th entry, is dropped
// without notice. An entry that starts as up is skipped by the fast cycles and first asked when
// its interval has run down.
void DevicePoller::insert(const tagPOLLREQ& request, std::optional<uint8_t> descriptor) {
    const auto place = std::ranges::lower_bound(table_, request.address, {}, &tagPOLLTABLEENTRY::address);
    if (table_.size() < mostPolledDevices && (place == table_.end() || place->address != request.address))
        table_.insert(place, {request.address, request.method, intervalTicks(request), intervalTicks(request),
                              context_.settings.startReported ? Reported::Up : Reported::Not, descriptor});
}

bool DevicePoller::RegisterInOVPollTable(std::span<const tagPOLLREQ> requests) {
    table_.clear();
    registered_ = false;
    // An empty address ends the list early.
    for (size_t i = 0; i < requests.size() && !requests[i].address.empty(); ++i) {
        if (isAllOnes(requests[i].address))
            return false;
        insert(requests[i], std::nullopt);
    }
    if (table_.empty())
        return false;
    cycleTimer_.arm(leastStepTicks);
    passTimer_.stop();
    // A new generation keeps late answers to the previous table's requests from being matched with
    // the new entries.
    generation_ = (generation_ + 1) % generations;
    return restart_ = registered_ = true;
}

bool DevicePoller::UpdateOVPollTable(Operation operation, const tagPOLLREQ& request,
                                     std::optional<uint8_t> descriptor) {
    if (!registered_ || request.address.empty() || isAllOnes(request.address))
        return false;
    const auto entry = std::ranges::find(table_, request.address, &tagPOLLTABLEENTRY::address);
    if (operation == Add) {
        insert(request, descriptor);
    } else if (entry != table_.end() && operation == Remove) {
        table_.erase(entry);
    } else if (entry != table_.end()) {
        entry->method = request.method;
        entry->countdown = entry->interval = intervalTicks(request);
        // Forgetting the state makes the next result send a trap even if the device is as it was.
        entry->reported = Reported::Not;
    }
    // True also when the address was not found, or was already there for an Add. The fast cycles
    // start again in those cases too.
    return restart_ = true;
}

void DevicePoller::forgetDescriptor(uint8_t descriptor) {
    for (tagPOLLTABLEENTRY& entry : table_)
        if (entry.descriptor == descriptor)
            entry.descriptor.reset();
}

void DevicePoller::tick() {
    const bool cycleDue = cycleTimer_.tick();
    // Remembered until `SendOVPollRequest` takes it, so a due cycle is not lost.
    cycleStarted_ = cycleStarted_ || cycleDue;
    // The pass timer stands first so that it is counted even when a cycle is due.
    if (passTimer_.tick() || cycleDue)
        sendMessage(context_.pollWindow, StepPoll);
}

void DevicePoller::beginCycle() {
    cursor_ = 0;
    // Counted as the cycle begins: going from 0 to 1 still gives a fast cycle, going from 1 to 2 a
    // normal one.
    cyclesDone_ = std::min(cyclesDone_ + 1, fastCycles);
    retryRefused_ = !inFastCycles() && std::ranges::any_of(table_, [](const tagPOLLTABLEENTRY& entry) {
        return entry.refused && entry.method != PollByEcho;
    });
    cycleTimer_.arm(stepTicks());
}

bool DevicePoller::countDownAndTest(tagPOLLTABLEENTRY& entry) const {
    // An entry is visited once a cycle, so a whole cycle's ticks come off at a time. With 50
    // ticks, a countdown of 120 goes to 70, 20 and 0, and is due on the third visit.
    entry.countdown = std::max(entry.countdown - stepTicks(), 0);
    // A cycle that retries refused polls leaves the translator's table to them.
    if (retryRefused_)
        entry.countdown = std::exchange(entry.refused, false) ? 0 : std::max(entry.countdown, 1);
    return inFastCycles() ? entry.reported != Reported::Up : entry.countdown == 0;
}

void DevicePoller::SendOVPollRequest() {
    if (std::exchange(restart_, false)) {
        cyclesDone_ = 0;
        cursor_ = 0;
        retryRefused_ = false;
    }
    // The pass timer keeps running over an empty table, so later passes go on looking for entries.
    if (table_.empty())
        return passTimer_.arm(passTicks);
    cursor_ = cursor_ < table_.size() ? cursor_ : 0;
    if (std::exchange(cycleStarted_, false))
        beginCycle();
    if (countDownAndTest(table_[cursor_]))
        poll(table_[cursor_]);
    cursor_ = (cursor_ + 1) % table_.size();
    // After the last entry the passes stop until the next cycle. With 100 entries, passes 2 ticks
    // apart fill the 200 ticks of a cycle, and fast ones take half of that.
    cursor_ == 0 ? passTimer_.stop() : passTimer_.arm(inFastCycles() ? fastPassTicks : passTicks);
}

// The entry must be the one at `cursor_`, since the request id is made from that position.
void DevicePoller::poll(tagPOLLTABLEENTRY& entry) {
    const bool echo = entry.method == PollByEcho;
    const tagNETADDR representative = entry.descriptor ? representativeOf_(*entry.descriptor) : tagNETADDR{};
    const PollRequest request{.id = ids::devicePoll(cursor_, generation_),
                              .service = echo ? ServiceEcho : ServiceStatus,
                              .dataSize = statusDataSize,
                              .target = entry.address,
                              .communityOf = representative.empty() ? entry.address : representative,
                              .timeout = inFastCycles()
                                             ? fastTimeout
                                             : boundedTimeout(timeoutSeconds(entry.address, representative),
                                                              echo ? leastEchoTimeout : 5s)};
    outputDebugString(
        fmt::format("SendOVPollRequest: {}, ServiceCode={},\n", entry.address.text(), request.service));
    if (echo) {
        // Echo requests leave the counters alone, so the entry stays due until an answer resets
        // its countdown.
        postBlock(context_.pingWindow, WM_PING_REQUEST, 0, context_.build(request).release());
    } else if (context_.submit(request)) {
        entry.lastRequestId = request.id;
        entry.refused = false;
        // Counted when sent and cleared by a good answer.
        ++entry.unansweredPolls;
        // Holds the next normal poll back until the time-out and 5 s more have passed, so 5 s
        // gives 10 s.
        entry.countdown = static_cast<int>((request.timeout + graceAfterTimeout) / tickPeriod);
    }
}

void DevicePoller::onAnswer(const tagHPD& header, ByteView data) {
    const size_t position = ids::devicePollPosition(header.requestId, generation_);
    if (position >= table_.size() || header.replyWindow != context_.pollWindow)
        return;
    tagPOLLTABLEENTRY& entry = table_[position];
    // An insertion or removal may have moved another device to this position since the request was
    // sent, so the address has to agree as well.
    if (entry.address != header.target ||
        (entry.method != PollByEcho && entry.lastRequestId != header.requestId))
        return;
    if (header.result != XltrResult::Success)
        return onFailure(entry, header.result);
    entry.unansweredPolls = 0;
    entry.refused = false;
    entry.countdown = entry.interval;
    if (entry.reported != Reported::Up) {
        // Read before reporting, because the trap carries it. A later down trap uses the value
        // kept here.
        entry.sysObjectId = ByteReader(data).record<tagXLTROID>();
        report(entry, Reported::Up);
    }
}

void DevicePoller::onFailure(tagPOLLTABLEENTRY& entry, XltrResult result) {
    // A poll that never left is not an unanswered one.
    if (result == XltrResult::Duplicate || result == XltrResult::TableFull) {
        // Takes back what `poll` counted when it sent the request. Only a full table marks the
        // entry for a retry cycle.
        entry.unansweredPolls = std::max(entry.unansweredPolls - 1, 0);
        entry.refused = entry.refused || result == XltrResult::TableFull;
        return;
    }
    if (result == XltrResult::TimedOut)
        entry.countdown = 0;
    // One lost datagram is not an outage.
    if (entry.method != PollByEcho && entry.unansweredPolls < pollsBeforeDown)
        return;
    entry.unansweredPolls = 0;
    if (entry.reported != Reported::Down)
        report(entry, Reported::Down);
}

void DevicePoller::report(tagPOLLTABLEENTRY& entry, Reported state) {
    entry.reported = state;
    context_.sendTrap(hBuildDeviceStatusTrap(context_.pollWindow, state == Reported::Up ? AlertUp : AlertDown,
                                             entry.address, entry.sysObjectId));
}

}
