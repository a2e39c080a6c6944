// What the topology queue and the switch queue have in common: requests by ticket, polled until they end.
#pragma once

#include "platform/memory.h"

#include <map>

namespace norvessa::inline services {

enum RequestState : uint8_t { RequestDone = 1, RequestWaiting = 2, RequestRunning = 3, RequestFailed = 4 };

struct QueuedRequest {
    RequestState state = RequestWaiting;
    GlobalBlock reply{};

    void complete(GlobalBlock block) {
        state = globalSize(block.handle()) > 0 ? RequestDone : RequestFailed;
        reply = std::move(block);
    }
};

/// `Request` is a QueuedRequest.
template <class Request>
struct TicketTable {
    std::map<uint16_t, Request> requests;
    uint16_t lastTicket = 0;

    /// 0 when the tickets have run out.
    uint16_t add(Request request) {
        if (requests.size() >= UINT16_MAX)
            return 0;
        do
            lastTicket = lastTicket % UINT16_MAX + 1;
        while (requests.contains(lastTicket));
        requests.emplace(lastTicket, std::move(request));
        return lastTicket;
    }

    Request* find(uint16_t ticket) {
        const auto found = requests.find(ticket);
        return found == requests.end() ? nullptr : &found->second;
    }

    /// A request that has ended is forgotten, and its reply becomes the caller's. An unknown one has failed.
    HGLOBAL poll(uint16_t ticket, RequestState& state) {
        Request* const request = find(ticket);
        state = request ? request->state : RequestFailed;
        const HGLOBAL reply = state == RequestDone ? request->reply.release() : 0;
        if (state == RequestDone || state == RequestFailed)
            requests.erase(ticket);
        return reply;
    }
};

}
