// The queue of switch configuration requests.
#include "companions/setupq/setupq.h"

#include "companions/setupq/switch_table.h"
#include "platform/tasks.h"

namespace norvessa::setupq {
namespace {

struct Queue : TicketTable<QueuedRequest> {};

Queue& queue() {
    return desktopState<Queue>();
}

}

uint16_t hSubmitCfgRequest(uint16_t, CfgRequestKind kind, uint16_t timeout, HGLOBAL access) {
    auto device = readBlock<tagDEVACCESS>(access);
    if (!device || kind != CfgSwitchTable)
        return 0;
    device->timeoutSeconds = timeout;
    const uint16_t ticket = queue().add({RequestRunning});
    startTask("setupq", [ticket, device = *device] {
        GlobalBlock reply = askSwitchTable(device);
        if (QueuedRequest* const request = queue().find(ticket))
            request->complete(std::move(reply));
        return 0;
    });
    return ticket;
}

HGLOBAL hPollCfgRequest(uint16_t request, RequestState& state) {
    return queue().poll(request, state);
}

void vCancelCfgRequest(uint16_t request) {
    queue().requests.erase(request);
}

}
