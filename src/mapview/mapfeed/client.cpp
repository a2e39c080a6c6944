// MAPFEED's hidden window and its slots of requests.
#include "mapview/mapfeed/mapfeed.h"
#include "platform/boxes.h"
#include "services/core/nmcore.h"
#include "services/launch/server_launch.h"
#include "services/layoutq/layoutq.h"
#include "services/reqpack/reqpack.h"
#include "shared/messages.h"
#include "translator/translator.h"

#include <fmt/format.h>

namespace norvessa::mapview {
namespace {

// Answers queued topology requests by asking a device for its sysObjectID and starting the
// topology server that suits its media. Each accepted request holds a slot, whose index travels as
// the request id through the translator and then through the server, and so leads every answer
// back to its request. All steps are driven by messages to one window. A slot is given up through
// complete, which also reports the outcome under the request's ticket.
constexpr size_t slotCount = 16;
constexpr int mostResends = 4;

/// By view type, then by media kind from Ethernet on.
constexpr std::array<std::string_view, 3> servers[] = {{"cordmap.exe", "ringmap.exe", "loopseg.exe"},
                                                       {"cordmap.exe", "ringmap.exe", "loopwide.exe"},
                                                       {"nodetap.exe", "nodetap.exe", "nodetap.exe"}};

void tell(std::string text, BoxIcon icon = BoxIcon::Error) {
    messageBox(0, std::move(text), "Topology Client", icon);
}

class TopologyClient {
public:
    int run() {
        if (iXltrStart({"MapFeed_Xltr_Class"}) != 0) {
            tell("Failed to start SNMP translator");
            return 1;
        }
        // The window calls back into this object, which is why run destroys the window before it
        // returns.
        window_ = createWindow({std::string(topologyClientClass), "Topology Agent",
                                std::bind_front(&TopologyClient::procedure, this)});
        // Picks up requests that were queued before there was a window to wake.
        postMessage(window_, WM_LAYOUTQ_WAKE);
        const int status = runMessageLoop();
        destroyWindow(window_);
        return status;
    }

private:
    struct Slot {
        uint16_t ticket;
        ViewType view;
        tagDEVACCESS nmm;
        int resends = 0;
        std::string_view server = {}; ///< Once it has been started.
    };

    // Both ways of shutting down just destroy the window; the WM_DESTROY that follows does the
    // cleaning up in stop. A WM_ENDSESSION with a zero wParam means that the session goes on.
    LRESULT procedure(const MSG& msg) {
        // Zero refuses to open the window from its icon.
        if (msg.message == WM_QUERYOPEN)
            return 0;
        if (msg.message == WM_LAYOUTQ_WAKE)
            takeRequest();
        else if (msg.message == WM_XLTR_RESPONSE)
            onAnswer(GlobalBlock(lowWord(msg.lParam)));
        else if (msg.message == WM_MAPFEED_MESSAGE)
            onServerDone(readServerReply(msg));
        else if (msg.message == WM_QNDX_SYSTEM_SHUTDOWN || (msg.message == WM_ENDSESSION && msg.wParam != 0))
            destroyWindow(window_);
        else if (msg.message == WM_DESTROY)
            stop();
        return defWindowProc(msg);
    }

    // The index comes out of messages, so its range is checked before the slot is looked at.
    bool isBusy(size_t index) const { return index < slotCount && slots_[index]; }

    // The slot must be busy. It is empty afterwards, so callers read what they need from it first.
    void complete(size_t index, uint16_t status, std::string_view reason = {}) {
        vCompleteTopoRequest(slots_[index]->ticket, status, reason);
        slots_[index].reset();
    }

    /// The request ends first, so that the map does not wait for this box to be answered.
    void fail(size_t index, std::string text, BoxIcon icon = BoxIcon::Error) {
        // Passes a view of the text, so it must also come before the move in the next line.
        complete(index, 0, text);
        tell(std::move(text), icon);
    }

    void takeRequest() {
        uint16_t ticket = 0;
        ViewType view{};
        HGLOBAL block = 0;
        if (!bTakeTopoRequest(ticket, view, block))
            return;
        // One request is taken per wake message. Posting the next wake before this request is
        // handled keeps the queue moving whether it is accepted or refused, until a wake finds
        // nothing to take.
        postMessage(window_, WM_LAYOUTQ_WAKE);
        if (const std::string refusal = accept(ticket, view, block); !refusal.empty()) {
            vCompleteTopoRequest(ticket, 0, refusal);
            tell(refusal);
        }
    }

    /// Gives the request a slot, or returns why not.
    std::string accept(uint16_t ticket, ViewType view, HGLOBAL block) {
        const auto free = std::ranges::find(slots_, false, &std::optional<Slot>::has_value);
        const auto nmm = readBlock<tagDEVACCESS>(block);
        // The view later picks a row of the servers table, so 0 to 2 pass and 3 is refused with
        // "byViewType=0x03".
        if (view >= std::size(servers))
            return fmt::format("Bad parms, byViewType={:#04x}", int{view});
        if (free == slots_.end())
            return "Exceeding maximum topology requests allowed";
        if (!nmm)
            return "Failed to GlobalLock() topology request buffer";
        *free = Slot{ticket, view, *nmm};
        // If the submission fails, fail has already completed the ticket. The empty result below
        // then keeps takeRequest from completing it a second time.
        askForObjectId(free - slots_.begin());
        return {};
    }

    void askForObjectId(uint16_t index) {
        // Refers into the slot, so it must not be used once fail has emptied that slot.
        const tagDEVACCESS& nmm = slots_[index]->nmm;
        const HpdTarget target{nmm.address, nmm.community.str(), nmm.timeoutSeconds, window_, index};
        if (submitRequest(buildRequest({"sysObjectID"}, RequestGet, target)))
            return;
        fail(index, "Failed to post request to SNMP XLTR");
        tell("Failed to submit Get sysObject ID request to Rep NMM");
    }

    void onAnswer(const GlobalBlock& answer) {
        const auto header = readBlock<tagHPD>(answer.handle());
        if (!header || !isBusy(header->requestId))
            return;
        const uint16_t index = header->requestId;
        SnmpValue objectId;
        // The count goes up only on a timeout. Timeouts one to four send the question again and
        // the fifth gives up, so a silent device is asked five times in all.
        if (header->result == XltrResult::TimedOut && slots_[index]->resends++ < mostResends)
            askForObjectId(index);
        else if (header->result == XltrResult::TimedOut)
            fail(index, "No response from Rep NMM", BoxIcon::Information);
        else if (header->result != XltrResult::Success || iDecodeHpdVarbind(answer.handle(), objectId) != 0)
            fail(index, "Failed to communicate with Rep NMM", BoxIcon::Information);
        else
            startServerFor(index, objectId.oid);
    }

    void startServerFor(uint16_t index, const Oid& objectId) {
        tagDEVKIND media;
        if (!bNmOidToDevKind(objectId, media))
            return fail(index, "Can't determine rep NMM media type based on sysObjectId");
        const auto& column = servers[slots_[index]->view];
        // A kind below MediaEthernet wraps round to a huge number, so the one check below catches
        // both ends. MediaEthernet + 1 gives 1, which is ringmap.exe for views 0 and 1.
        const size_t row = media.kind - MediaEthernet;
        if (row >= column.size())
            return fail(index, fmt::format("Invalid media type={:4}", media.kind));
        const HINSTANCE result = startServer(
            column[row], {WM_MAPFEED_MESSAGE, index, window_, slots_[index]->nmm}, Show::Minimized);
        if (!started(result))
            fail(index, fmt::format("WinExec() topology server failed; error code = {}", result));
        else
            slots_[index]->server = column[row];
    }

    void onServerDone(const ServerReply& reply) {
        if (!isBusy(reply.index))
            return;
        // The text is built from the slot's server name before complete empties the slot.
        complete(reply.index, reply.status, fmt::format("{} found no topology", slots_[reply.index]->server));
        closeServer(reply);
    }

    void stop() {
        // Every open request is still answered, so that none stays pending after the client is
        // gone.
        for (size_t index = 0; index < slotCount; ++index)
            if (isBusy(index))
                complete(index, 0, "the topology client has ended");
        iXltrStop();
        postQuitMessage();
    }

    HWND window_ = 0;
    std::array<std::optional<Slot>, slotCount> slots_;
};

}

Program mapfeedProgram() {
    // A second copy ends at once with status 0 and leaves the queue to the first.
    return {"mapfeed",
            [](const Launch& launch) { return launch.previousInstance != 0 ? 0 : TopologyClient().run(); },
            "usage: mapfeed\n"
            "Serves the map's topology requests, without a window. SEGMAP starts it when it is needed.\n",
            false, noSwitches};
}

}
