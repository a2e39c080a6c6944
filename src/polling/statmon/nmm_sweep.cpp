// The sweep: when an NMM falls silent, the stations that it reported are asked one by one until one
// answers in its place.
#include "polling/statmon/nmm_watcher.h"

namespace norvessa::polling {
namespace {

constexpr int pollsBeforeSilent = 2;

}

void NmmWatcher::checkNoAnswer(uint8_t index) {
    tagNMMDESC* const nmm = find(index);
    if (!nmm || nmm->pollTimer.armed())
        return;
    if (nmm->unansweredPolls < pollsBeforeSilent)
        return SendNMMPollRequest(index);
    nmm->unansweredPolls = 0;
    nmm->expectsAnswer = false;
    for (tagNMMSTATUSENTRY& entry : nmm->status)
        entry.mark = Mark::ToPoll;
    if (std::ranges::find(sweepQueue_, index) == sweepQueue_.end())
        sweepQueue_.push_back(index);
    chooseSweep();
}

/// The one whose turn is over goes to the back, so a lone silent NMM is swept again.
NmmWatcher::tagNMMDESC* NmmWatcher::nextToSweep() {
    if (sweepQueue_.empty())
        return nullptr;
    if (sweeping_ && find(sweepQueue_.front())->sweepPosition >= find(sweepQueue_.front())->status.size()) {
        std::rotate(sweepQueue_.begin(), sweepQueue_.begin() + 1, sweepQueue_.end());
        sweeping_ = false;
    }
    tagNMMDESC* const nmm = find(sweepQueue_.front());
    if (!std::exchange(sweeping_, true))
        nmm->sweepPosition = 0;
    return nmm;
}

void NmmWatcher::chooseSweep() {
    if (tagNMMDESC* const nmm = nextToSweep())
        sweepStep(*nmm);
}

void NmmWatcher::sweepStep(tagNMMDESC& nmm) {
    if (nmm.status.empty())
        return nmm.responseTimer.arm(ticksBetweenSweepSteps);
    nmm.sweep = Sweep::Running;
    if (nmm.sweepPosition == 0) {
        const bool retriesRefused =
            std::ranges::count(nmm.status, Mark::Refused, &tagNMMSTATUSENTRY::mark) > 0;
        for (tagNMMSTATUSENTRY& entry : nmm.status)
            entry.mark = retriesRefused && entry.mark != Mark::Refused ? Mark::Seen : Mark::ToPoll;
    }
    if (tagNMMSTATUSENTRY& entry = nmm.status[nmm.sweepPosition]; entry.mark == Mark::ToPoll) {
        const uint16_t id = ids::sweep(nmm.sweepPosition, nmm.index);
        context_.submit(formatForStation(nmm.kind, entry.chassisType)
                            .request(id, entry.address, nmm.representative, 0ms));
        entry.mark = Mark::Seen;
        nmm.expectsAnswer = true;
    }
    nmm.responseTimer.arm(++nmm.sweepPosition < nmm.status.size() ? ticksBetweenSweepSteps
                                                                  : nmm.responseTicks());
}

bool NmmWatcher::sentBySweep(const tagHPD& header) const {
    const auto nmm = descriptors_.find(ids::indexOf(header.requestId));
    const size_t position = ids::sweepPosition(header.requestId);
    return nmm != descriptors_.end() && nmm->second.sweep != Sweep::Idle &&
           position < nmm->second.status.size() && nmm->second.status[position].address == header.target;
}

/// The station is found by its address: a merge may have moved the entries since the request left.
void NmmWatcher::onSweepAnswer(tagNMMDESC& nmm, const tagHPD& header) {
    tagNMMSTATUSENTRY* const entry = nmm.find(header.target);
    if (!entry || header.result == XltrResult::Duplicate)
        return;
    if (header.result == XltrResult::TableFull)
        entry->mark = Mark::Refused;
    else if (header.result == XltrResult::Success)
        entry->mark = Mark::ToPoll;
    else if (entry->up)
        reportDown(nmm, *entry, "Send NMM Status Alert NMM_DOWN for: ");
}

void NmmWatcher::leaveSweepQueue(uint8_t index) {
    const bool hadTheTurn = !sweepQueue_.empty() && sweepQueue_.front() == index;
    std::erase(sweepQueue_, index);
    if (!hadTheTurn)
        return;
    sweeping_ = false;
    if (!sweepQueue_.empty())
        find(sweepQueue_.front())->responseTimer.arm(ticksBetweenSweepSteps);
}

}
