// The queue of topology requests.
#include "services/layoutq/layoutq.h"

#include "platform/programs.h"

#include <deque>

namespace norvessa::inline services {
namespace {

struct TopoRequest : QueuedRequest {
    ViewType view;
    GlobalBlock access;
    bool cancelled = false;
    std::string failure;
};

struct Queue : TicketTable<TopoRequest> {
    std::deque<uint16_t> waiting;
};

Queue& queue() {
    return desktopState<Queue>();
}

bool wakeClient() {
    if (findWindowByClass(topologyClientClass) == 0)
        startProgram({"mapfeed"}, Show::Hidden);
    const HWND client = findWindowByClass(topologyClientClass);
    return client != 0 && postMessage(client, WM_LAYOUTQ_WAKE);
}

}

uint16_t hSubmitTopoRequest(uint16_t, TopoMode, uint16_t, HGLOBAL access) {
    return submitViewRequest(ViewSegments, access);
}

uint16_t submitViewRequest(ViewType view, HGLOBAL access) {
    const uint16_t ticket = queue().add({{}, view, GlobalBlock::copyOf(Locked(access).bytes())});
    if (ticket != 0)
        queue().waiting.push_back(ticket);
    if (!wakeClient())
        vCancelTopoRequest(ticket);
    return ticket;
}

HGLOBAL hPollTopoRequest(uint16_t request, RequestState& state, std::string* reason) {
    if (reason) {
        const TopoRequest* const known = queue().find(request);
        *reason = !known                   ? "no topology client runs"
                  : known->failure.empty() ? "no topology"
                                           : known->failure;
    }
    return queue().poll(request, state);
}

void vCancelTopoRequest(uint16_t ticket) {
    std::erase(queue().waiting, ticket);
    if (TopoRequest* const request = queue().find(ticket); request && request->state == RequestRunning)
        request->cancelled = true;
    else
        queue().requests.erase(ticket);
}

bool bTakeTopoRequest(uint16_t& ticket, ViewType& view, HGLOBAL& access) {
    if (queue().waiting.empty())
        return false;
    ticket = queue().waiting.front();
    queue().waiting.pop_front();
    TopoRequest& request = *queue().find(ticket);
    request.state = RequestRunning;
    view = request.view;
    access = request.access.handle();
    return true;
}

void vCompleteTopoRequest(uint16_t ticket, uint16_t status, std::string_view reason) {
    GlobalBlock reply(status);
    TopoRequest* const request = queue().find(ticket);
    if (!request || request->state != RequestRunning)
        return;
    request->failure = reason;
    request->complete(std::move(reply));
    if (request->cancelled)
        queue().requests.erase(ticket);
}

}
