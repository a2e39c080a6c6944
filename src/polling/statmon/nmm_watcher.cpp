// NMM descriptors, their timers and their polls.
#include "polling/statmon/nmm_watcher.h"

#include "platform/windows.h"
#include "services/devdb/agntbook.h"

namespace norvessa::polling {
namespace {

constexpr uint16_t leastIntervalSeconds = 10;
constexpr uint16_t leastTimeoutSeconds = 5;
constexpr int responseGraceSeconds = 5;

}

void NmmWatcher::tagNMMDESC::readTimes() {
    uint16_t interval = 0;
    bGetSnmpParams(dispatch, ParamPollInterval, nullptr, interval);
    pollTicks = std::max(interval, leastIntervalSeconds) * ticksPerSecond;
    timeoutSeconds = std::max(vGetTimeout(dispatch), leastTimeoutSeconds);
}

int NmmWatcher::tagNMMDESC::responseTicks() const {
    return (timeoutSeconds + responseGraceSeconds) * ticksPerSecond;
}

NmmWatcher::tagNMMSTATUSENTRY* NmmWatcher::tagNMMDESC::find(const tagNETADDR& address) {
    const auto entry = std::ranges::find(status, address, &tagNMMSTATUSENTRY::address);
    return entry == status.end() ? nullptr : &*entry;
}

NmmWatcher::tagNMMDESC* NmmWatcher::find(uint8_t index) {
    const auto found = descriptors_.find(index);
    return found == descriptors_.end() ? nullptr : &found->second;
}

tagNETADDR NmmWatcher::representativeOf(uint8_t index) const {
    return descriptors_.contains(index) ? descriptors_.at(index).representative : tagNETADDR{};
}

std::optional<uint8_t> NmmWatcher::findListing(MediaKind kind, const tagNETADDR& address) const {
    for (const auto& [index, nmm] : descriptors_)
        if (nmm.kind == kind &&
            std::ranges::binary_search(nmm.status, address, {}, &tagNMMSTATUSENTRY::address))
            return index;
    return std::nullopt;
}

bool NmmWatcher::isUp(const tagNETADDR& address) const {
    for (const auto& [index, nmm] : descriptors_)
        for (const tagNMMSTATUSENTRY& entry : nmm.status)
            if (entry.up && entry.address == address)
                return true;
    return false;
}

uint8_t NmmWatcher::create(uint16_t deviceType, const TopologyAnswer& answer) {
    uint8_t index = 0;
    while (descriptors_.contains(index))
        ++index;
    tagNMMDESC& nmm =
        descriptors_[index] = {index, answer.kind, deviceType, answer.header.target, answer.header.target};
    nmm.readTimes();
    vCreateNMMStatusTable(nmm, answer);
    return index;
}

void NmmWatcher::takeOver(uint8_t index, const tagNETADDR& representative, uint16_t deviceType,
                          MediaKind kind) {
    tagNMMDESC& nmm = descriptors_.at(index);
    nmm.sweep = Sweep::Idle;
    nmm.dispatch = nmm.representative = representative;
    nmm.deviceType = deviceType;
    nmm.kind = kind;
    nmm.readTimes();
    nmm.pollTimer.arm(nmm.pollTicks);
    leaveSweepQueue(index);
}

void NmmWatcher::release(uint8_t index) {
    descriptors_.erase(index);
    devices_.forgetDescriptor(index);
    leaveSweepQueue(index);
}

void NmmWatcher::tick() {
    for (auto& [index, nmm] : descriptors_) {
        if (nmm.pollTimer.tick()) {
            nmm.sweep = Sweep::Idle;
            postMessage(context_.pollWindow, StepNmmPoll, index);
        }
        if (nmm.responseTimer.tick()) {
            nmm.sweep = nmm.sweep == Sweep::Running ? Sweep::Running : Sweep::Idle;
            postMessage(context_.pollWindow, nmm.sweep == Sweep::Running ? StepSweep : StepNoAnswerCheck,
                        index);
        }
    }
}

void NmmWatcher::SendNMMPollRequest(uint8_t index) {
    tagNMMDESC* const nmm = find(index);
    if (!nmm)
        return;
    nmm->readTimes();
    // Half, so that it ends, re-send included, before the response timer: a later end would be taken for
    // the answer to a sweep.
    const Millis timeout = Millis(std::chrono::seconds(nmm->timeoutSeconds)) / 2;
    MediaKind media = nmm->kind;
    context_.submit(formatForNmm(nmm->deviceType, media)
                        .request(ids::nmmPoll(index), nmm->dispatch, nmm->representative, timeout));
    nmm->expectsAnswer = true;
    ++nmm->unansweredPolls;
    nmm->responseTimer.arm(nmm->responseTicks());
}

}
