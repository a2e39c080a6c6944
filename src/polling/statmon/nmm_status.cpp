// An NMM's status table: filling it, merging answers into it, and the alerts that follow.
#include "polling/statmon/nmm_watcher.h"
#include "services/alerthub/alerthub.h"
#include "services/devdb/unitrecs.h"

#include <fmt/format.h>

namespace norvessa::polling {
namespace {

constexpr uint16_t intervalOfLostDevice = 60;
constexpr uint8_t flagged = 1;

}

void NmmWatcher::alert(const tagNMMDESC& nmm, uint16_t status, const tagNETADDR& device) {
    context_.sendTrap(hBuildStatusAlert(context_.pollWindow, static_cast<AlertStatus>(status),
                                        nmm.representative, nmm.dispatch, device));
}

void NmmWatcher::reportDown(const tagNMMDESC& nmm, tagNMMSTATUSENTRY& entry, std::string_view tracePrefix) {
    entry.up = false;
    context_.trace(fmt::format("{} - Rep {} - Dispatch {} - Device {}, NMMStatus={},\n", tracePrefix,
                               nmm.representative.text(), nmm.dispatch.text(), entry.address.text(),
                               int{AlertDown}));
    alert(nmm, AlertDown, entry.address);
    devices_.UpdateOVPollTable(DevicePoller::Add, {entry.address, intervalOfLostDevice, PollBySnmp},
                               nmm.index);
}

void NmmWatcher::vCreateNMMStatusTable(tagNMMDESC& nmm, const TopologyAnswer& answer) {
    for (const tagTOPOENTRY& seen : answer.entries) {
        if (nmm.status.size() == mostStatusEntries || nmm.find(seen.address))
            continue;
        if (!context_.settings.startReported)
            context_.sendTrap(
                hBuildStatusAlert(context_.pollWindow, AlertUp, seen.address, seen.address, seen.address));
        nmm.status.push_back({seen.address, seen.chassisType});
    }
    settle(nmm, answer);
}

void NmmWatcher::settle(tagNMMDESC& nmm, const TopologyAnswer& answer) {
    std::ranges::sort(nmm.status, {}, &tagNMMSTATUSENTRY::address);
    nmm.responseTimer.stop();
    nmm.pollTimer.arm(nmm.pollTicks);
    nmm.unansweredPolls = 0;
    leaveSweepQueue(nmm.index);
    vPutNmmStatus(DevDb(), answer.kind, answer.entries);
}

void NmmWatcher::merge(tagNMMDESC& nmm, const TopologyAnswer& answer) {
    for (tagNMMSTATUSENTRY& entry : nmm.status)
        entry.mark = Mark::ToPoll;
    bool flagReported = answer.kind != MediaEthernet;
    for (const tagTOPOENTRY& seen : answer.entries) {
        tagNMMSTATUSENTRY* entry = nmm.find(seen.address);
        if (entry && seen.flag == flagged && !std::exchange(flagReported, true))
            alert(nmm, AlertFlagged, seen.address);
        if (!entry && nmm.status.size() == mostStatusEntries)
            continue;
        if (!entry)
            entry = &nmm.status.emplace_back(tagNMMSTATUSENTRY{seen.address, seen.chassisType, false});
        if (!std::exchange(entry->up, true))
            alert(nmm, AlertUp, seen.address);
        entry->mark = Mark::Seen;
    }
    for (tagNMMSTATUSENTRY& entry : nmm.status)
        if (entry.mark == Mark::ToPoll && entry.up)
            reportDown(nmm, entry, "+++ hBuildNMMStatusAlertTrap NMM_DOWN for \n");
    settle(nmm, answer);
}

bool NmmWatcher::accepts(tagNMMDESC& nmm, const TopologyAnswer& answer) {
    if (answer.entries.empty() || !nmm.expectsAnswer || nmm.sweep == Sweep::Replaced)
        return false;
    if (nmm.sweep == Sweep::Running) {
        nmm.dispatch = answer.header.target;
        nmm.sweep = Sweep::Replaced;
    }
    return answer.header.target == nmm.dispatch;
}

void NmmWatcher::onAnswer(const TopologyAnswer& answer) {
    tagNMMDESC* const nmm = find(ids::indexOf(answer.header.requestId));
    if (!nmm)
        return;
    if (nmm->sweep != Sweep::Idle)
        onSweepAnswer(*nmm, answer.header);
    else if (answer.header.result == XltrResult::TimedOut)
        nmm->responseTimer.arm(1);
    if (accepts(*nmm, answer))
        nmm->status.empty() ? vCreateNMMStatusTable(*nmm, answer) : merge(*nmm, answer);
}

}
