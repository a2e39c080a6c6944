// The topology request and the switch request of a map window.
#include "companions/setupq/setupq.h"
#include "mapview/model/build.h"
#include "mapview/model/texts.h"
#include "mapview/segmap/database.h"
#include "mapview/segmap/numbers.h"
#include "mapview/segmap/strings.h"
#include "platform/ini.h"
#include "services/core/nmcore.h"
#include "services/devdb/agntbook.h"
#include "services/layoutq/reply_block.h"
#include "shared/switch_reply.h"

#include <fmt/format.h>

namespace norvessa::mapview {
namespace {

// Fetches a map's topology and its switch list side by side and builds the map once both requests
// have ended. vSendTopoRequest starts them, and each has its own window timer whose ticks reach
// onRequestTimer, which polls the matching request. A failed topology request ends the map, while
// a silent switch merely passes the question to the next candidate. All state in between lives in
// frame.requests. Message boxes dispatch messages while they are up, so the frame is checked again
// after each box that is followed by more work on it.
enum Timer : uint16_t { TopologyTimer = 1, SwitchTimer = 2 };
constexpr Millis pollPeriod = 500ms;
constexpr int defaultTopoTimeOut = 180;

/// An empty community is taken from the description database, with the time-out.
tagDEVACCESS accessTo(const tagNETADDR& address, std::string community) {
    // This default stands when a community was given; otherwise vGetCommunity receives both
    // variables to fill in.
    uint16_t timeout = uiGetDefTimeout();
    if (community.empty())
        vGetCommunity(address, ParamReadCommunity, community, timeout);
    return {address, timeout, FixedText<52>() = community};
}

int topoTimeOutSeconds() {
    // A setting of 0 is allowed: the request then gets no waiting polls and ends at its first poll
    // unless it is already done.
    return std::clamp<int>(IniFile(segmapIni).number("SEGMAP", "TopoTimeOut", defaultTopoTimeOut), 0,
                           UINT16_MAX);
}

PendingRequest prepareRequest(const tagDEVACCESS& access) {
    // With pollPeriod at 500 ms there are two polls a second, so the default of 180 s gives 360
    // polls. A change of pollPeriod needs a change of this factor.
    return {0, GlobalBlock::copyOf(bytesOf(access)), 2 * topoTimeOutSeconds()};
}

/// Counts one poll of a request that is in this state.
bool keepsWaiting(PendingRequest& request, RequestState state) {
    // The count goes down only while the state is still open. With pollsLeft at 1, this poll waits
    // and leaves 0; the next one gives up.
    return state != RequestDone && state != RequestFailed && request.pollsLeft-- > 0;
}

// Switches.

std::vector<tagNETADDR> switchCandidates(const MapFrame& frame) {
    // A map that already shows active switches asks those; a new map, whose model has none, falls
    // back on the switches near its key.
    std::vector<tagNETADDR> active;
    for (const tagSWITCHREC& object : frame.model.switches)
        if (object.status == StatusActive)
            active.push_back(object.address);
    return active.empty() ? switchesNear(frame.key) : active;
}

void askNextCandidate(MapFrame& frame) {
    MapRequests& requests = frame.requests;
    // With no candidate left, no switch request is started, and the map is built without a
    // reported list.
    if (requests.candidatesAsked == requests.candidates.size())
        return;
    // The index moves on before the answer is known, so the candidate being asked is at
    // candidatesAsked - 1, where pollSwitchRequest looks for it. Each candidate gets a full poll
    // budget of its own.
    const tagDEVACCESS access = accessTo(requests.candidates[requests.candidatesAsked++], "");
    PendingRequest& request = requests.switchTable.emplace(prepareRequest(access));
    request.handle =
        setupq::hSubmitCfgRequest(2, setupq::CfgSwitchTable, access.timeoutSeconds, request.access.handle());
    OURSETTIMER(frame.window, SwitchTimer, pollPeriod);
}

void endSwitchRequest(MapFrame& frame) {
    OURKILLTIMER(frame.window, SwitchTimer);
    // Taking the request out leaves switchTable empty, which is how the other functions see that
    // it has ended. Calling this with no request pending only stops the timer.
    if (const auto request = std::exchange(frame.requests.switchTable, std::nullopt))
        setupq::vCancelCfgRequest(request->handle);
}

void pollSwitchRequest(MapFrame& frame) {
    RequestState state{};
    // The reply is held in a local block, so it outlives the cancelling of its request below.
    const GlobalBlock reply(setupq::hPollCfgRequest(frame.requests.switchTable->handle, state));
    if (keepsWaiting(*frame.requests.switchTable, state))
        return;
    endSwitchRequest(frame);
    MapRequests& requests = frame.requests;
    if (state == RequestDone) {
        requests.reportedSwitches = readSwitchReply(reply.handle());
    } else {
        // A failure and an exhausted poll budget count alike as silence. The first switch that
        // answers ends the search, and later candidates stay unasked.
        requests.silentSwitches.push_back(requests.candidates[requests.candidatesAsked - 1]);
        askNextCandidate(frame);
    }
}

/// The candidates that no switch reported, then the reported ones. A switch that was asked and did not answer
/// shows as not answering, even when another lists it.
std::vector<ListedSwitch> switchList(const MapRequests& requests) {
    // Example: candidates A, B and C, where A is silent and B reports B and D. The list becomes A,
    // C, B, D, with A critical and the others active, C included although it was not asked.
    // Removing the reported addresses first keeps B from appearing twice.
    std::vector<tagNETADDR> addresses = requests.candidates;
    std::erase_if(addresses, [&](const tagNETADDR& address) {
        return std::ranges::count(requests.reportedSwitches, address);
    });
    addresses.insert(addresses.end(), requests.reportedSwitches.begin(), requests.reportedSwitches.end());
    std::vector<ListedSwitch> list;
    for (const tagNETADDR& address : addresses)
        list.push_back(
            {address, std::ranges::count(requests.silentSwitches, address) ? StatusCritical : StatusActive});
    return list;
}

// Topology.

void endTopologyRequest(MapFrame& frame) {
    OURKILLTIMER(frame.window, TopologyTimer);
    if (const auto request = std::exchange(frame.requests.topology, std::nullopt))
        vCancelTopoRequest(request->handle);
}

/// False when the request has failed, with the reason in `failure`.
bool pollTopologyRequest(MapFrame& frame, std::string& failure) {
    RequestState state{};
    // The reply is kept in frame.requests because the switch request may still be running when the
    // topology is done.
    frame.requests.topologyReply =
        GlobalBlock(hPollTopoRequest(frame.requests.topology->handle, state, &failure));
    if (keepsWaiting(*frame.requests.topology, state))
        return true;
    // A state that is neither done nor failed means that the polls ran out, so the reason is
    // written here; for a failed request it comes from hPollTopoRequest.
    if (state != RequestDone && state != RequestFailed)
        failure = fmt::format("no reply within {} s", topoTimeOutSeconds());
    endTopologyRequest(frame);
    return state == RequestDone;
}

/// For after a box about a request that has ended: meanwhile the operator may have closed the window, opened
/// another map in it, and even begun to validate that one.
bool isStillAwaited(const MapFrame& frame) {
    return frame.open() && frame.busy && !frame.requests.topology && !frame.requests.switchTable;
}

void endMap(MapFrame& frame, std::string reason) {
    // The requests end before the box opens; otherwise their timers would go on polling for a map
    // that is already given up.
    cancelRequests(frame);
    iMapMessageBox(std::move(reason), BoxIcon::Error);
    if (!isStillAwaited(frame))
        return;
    frame.showKeyInStatusBar();
    vSetMapBusy(frame, false);
    postMessage(frame.window, WM_CLOSE);
}

void takeReplyHead(MapFrame& frame, const tagTOPOREPLY& reply) {
    frame.timeStamp = reply.timeStamp;
    frame.media = reply.media;
    frame.showKeyInStatusBar();
    // A title from the command line is kept; without one, the address serves as the title.
    if (frame.title.empty())
        frame.title = frame.key.text();
    setWindowTitle(frame.window, captionFor(frame.title));
}

bool bBuildLevRayList(MapFrame& frame, const MapRequests& answers) {
    const auto reply = parseTopologyReply(answers.topologyReply.lock().bytes());
    // False is returned for an unreadable reply alone. A window that was closed or reused during
    // the warning gives true, so that buildMap does not end the wrong map.
    if (!reply)
        return false;
    takeReplyHead(frame, *reply);
    if (reply->status != TopologyNormal)
        warn(reply->status == TopologyChanged ? TopologyHasChanged : AbnormalStatus);
    if (!isStillAwaited(frame))
        return true;
    // The snapshot and the selection refer to the model as it was before the merge; the selection
    // holds an index into its lists, which could afterwards point at another object.
    vDiscardUndoSnapshot(frame);
    vClearSelection(frame);
    const bool complete = mergeTopology(frame.model, *reply, switchList(answers));
    vLoadModelNames(frame.model);
    vRegisterBridgePolling(frame, DBCHG_ADD);
    vSetMapBusy(frame, false);
    frame.program.openedAnyMap = true;
    refresh(frame);
    // An incomplete merge is still shown, and the warning comes last because nothing after it
    // touches the frame.
    if (!complete)
        warn(NoDisplayListMemory);
    return true;
}

/// What a tick of a request's timer did. Failed: the topology request, which ends the map.
enum class Poll { Polled, Failed, NoRequest };

/// NoRequest for a tick that came after its request had ended.
Poll pollRequestOf(MapFrame& frame, uint16_t timer, std::string& failure) {
    const MapRequests& requests = frame.requests;
    // A timer message can already be in the queue when its request ends, hence the test for the
    // request as well as for the timer.
    if (timer == SwitchTimer && requests.switchTable) {
        pollSwitchRequest(frame);
        return Poll::Polled;
    }
    if (timer == TopologyTimer && requests.topology)
        return pollTopologyRequest(frame, failure) ? Poll::Polled : Poll::Failed;
    return Poll::NoRequest;
}

/// Once both requests have ended.
void buildMap(MapFrame& frame) {
    // The answers are moved out of the frame first. If the operator starts another request while a
    // warning is up, it fills a fresh frame.requests and leaves these answers alone.
    if (!bBuildLevRayList(frame, std::exchange(frame.requests, {})))
        endMap(frame, "Fatal Internal Topology Error!!");
}

}

void vSendTopoRequest(MapFrame& frame, TopoMode mode) {
    const tagDEVACCESS access = accessTo(frame.key, frame.community);
    PendingRequest& request = frame.requests.topology.emplace(prepareRequest(access));
    request.handle = hSubmitTopoRequest(1, mode, access.timeoutSeconds, request.access.handle());
    // candidatesAsked is not reset here, so the frame must come with empty requests, as buildMap
    // and cancelRequests leave them.
    frame.requests.candidates = switchCandidates(frame);
    askNextCandidate(frame);
    OURSETTIMER(frame.window, TopologyTimer, pollPeriod);
}

void onRequestTimer(MapFrame& frame, uint16_t timer) {
    std::string failure;
    const Poll poll = pollRequestOf(frame, timer, failure);
    if (poll == Poll::Failed)
        endMap(frame, loadString(TopologyError, failure));
    else if (poll == Poll::Polled && !frame.requests.topology && !frame.requests.switchTable)
        buildMap(frame);
}

void cancelRequests(MapFrame& frame) {
    endTopologyRequest(frame);
    endSwitchRequest(frame);
    frame.requests = {};
}

}
