// Start, stop, the window procedure and the receiving of packets.
#include "translator/engine.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "services/core/nmcore.h"
#include "translator/traps.h"

namespace norvessa::xltr {
namespace {

// Runs the translator around one window. start creates the window, loads the template library and
// the protocol stacks and sets the timer; handle then sends each message on to take, sweep or the
// receiving of packets. Received packets meet in decode, which matches responses to requests and
// passes traps to the client. busy_ keeps take and sweep from being entered again while one of
// them runs. stop undoes it all and also cleans up after a start that failed halfway.
constexpr uint16_t tickTimer = 1000;
constexpr size_t longestClassName = 79;
constexpr size_t receiveBufferSize = 2048;
constexpr int leastNetworkTicks = 2;
constexpr int leastOutOfBandTicks = 12;

// Takes the place of the library's function, so getTemplate_ can be called without a test and
// gives an error.
int noTemplate(uint16_t version, uint16_t, ByteSpan&, ByteSpan&) {
    return NULLFUNCTION(version);
}

void logMemoryProblem() {
    appendFile(
        IniFile(coreIni).text("TESK", "xltrlog", "xltrlog.err"),
        toTextMode("XLTR: Memory lock/unlock problem.\n" + formatTime("%a %b %d %H:%M:%S %Y") + "\n\n"));
}

}

bool Engine::loadTemplateLibrary() {
    templateLibrary_.emplace(options_.templateLibrary.empty() ? "PDUFORMS.DLL" : options_.templateLibrary);
    auto* const init = templateLibrary_->entry<InitSvcTemplate>("iInitSvcTemplate");
    getTemplate_ = templateLibrary_->entry<GetServiceTemplate>("iGetServiceTemplate");
    const int result = init && getTemplate_ ? init() : -1;
    // A positive result drops the library but lets the start go on with noTemplate. A negative
    // one, or a missing entry point, fails the start.
    if (result != 0) {
        templateLibrary_.reset();
        getTemplate_ = noTemplate;
    }
    return result >= 0;
}

bool Engine::start() {
    window_ = createWindow(
        {options_.className.substr(0, longestClassName), std::string(translatorTitle), LSNMPHANDLERWNDPROC});
    if (options_.forwardTraps)
        trapTable_ = Locked(options_.trapTable);
    const IniFile ini(coreIni);
    // A missing setting counts as 0 and is raised to the least value, 2 here and 12 below.
    networkMinimumTicks_ =
        std::clamp(ini.number("Norvessa", "NetworkDefaultTimeout", 0), leastNetworkTicks, UINT16_MAX);
    outOfBandMinimumTicks_ =
        std::clamp(ini.number("Norvessa", "AsyncDefaultTimeout", 0), leastOutOfBandTicks, UINT16_MAX);
    // The order counts: the stacks are given the window, and the timer starts last. The first
    // failure skips the rest, and the caller must then call stop.
    return window_ != 0 && loadTemplateLibrary() && stacks_.load(window_, options_.forwardTraps) &&
           OURSETTIMER(window_, tickTimer, tickPeriod);
}

void Engine::stop() {
    for (tagXLTRPEND& entry : pending_) {
        // The header is needed just to cancel; a request whose block cannot be read is still
        // discarded.
        if (const auto header = readBlock<tagHPD>(entry.request))
            stacks_.cancel(*header, entry.snmpRequestId);
        // The entry is cleared before its request goes, so the table never holds a discarded
        // handle.
        discardRequest(std::exchange(entry, {}).request);
    }
    trapTable_ = Locked();
    // The release function lives in the library, so it must run before the library is unloaded.
    // getTemplate_ would point into it as well and is reset afterwards.
    if (auto* const release =
            templateLibrary_ ? templateLibrary_->entry<FreeSvcTemplate>("iFreeSvcTemplate") : nullptr)
        release();
    templateLibrary_.reset();
    getTemplate_ = noTemplate;
    stacks_.unload();
    destroyWindow(std::exchange(window_, 0)); // With its timer and the requests still queued for it.
}

/// An adapter or a message box may dispatch messages in the middle of the translator's own work.
bool Engine::whenIdle(const std::function<void()>& work) {
    // Refused work is counted and not queued; the caller decides what becomes of it.
    if (busy_) {
        ++counters_.refusedEvents;
        return false;
    }
    busy_ = true;
    work();
    busy_ = false;
    return true;
}

LRESULT Engine::handle(const MSG& msg) {
    if (msg.message == WM_XLTR_REQUEST) {
        // A refused request is answered with Busy, so its sender does not wait for a result that
        // will not come.
        if (Request request(lowWord(msg.lParam)); request && !whenIdle([&] { take(request); }))
            request.deliver(XltrResult::Busy);
    } else if (msg.message == WM_TIMER && msg.wParam == tickTimer) {
        // A tick that falls into other work is lost, and the next one sweeps.
        whenIdle([this] { sweep(); });
    } else if (msg.message == WM_XLTR_DATA_READY || msg.message == WM_XLTR_WS_PKTRCVD) {
        whenIdle([this] { receive(FamilyIp); });
    } else if (msg.message == WM_XLTR_DATA_IP || msg.message == WM_XLTR_DATA_IPX) {
        receive(msg.message == WM_XLTR_DATA_IP ? FamilyIp : FamilyIpx);
    } else if (msg.message == WM_XLTR_PKT_BLOCK) {
        receiveBlock(lowWord(msg.lParam), msg.wParam);
    } else {
        return defWindowProc(msg);
    }
    return 0;
}

void Engine::receive(AddrFamily side) {
    uint8_t buffer[receiveBufferSize];
    tagNETADDR sender{side};
    // A negative length means that there was nothing to read.
    if (const int length = stacks_.read(side, buffer, sender); length >= 0)
        decode(ByteReader(buffer).bytes(length), sender);
}

void Engine::receiveBlock(HGLOBAL handle, size_t length) {
    // Owns the block from here on, so it is freed on return even if its length is refused.
    const GlobalBlock block(handle);
    const ByteView bytes = globalLock(handle);
    // The block may be larger than the packet, so the length comes from the message and is checked
    // against both limits.
    if (length < receiveBufferSize && length <= bytes.size())
        decode(bytes.first(length), tagNETADDR{FamilyIp});
    // A true result means that the block is still locked elsewhere, which is logged.
    if (!bytes.empty() && globalUnlock(handle))
        logMemoryProblem();
}

void Engine::decode(ByteView packet, const tagNETADDR& sender) {
    const auto message = decodeSnmp(packet);
    // Version 0 is SNMPv1. Other versions and undecodable packets are dropped uncounted.
    if (!message || message->version != 0)
        return;
    if (message->type == PduType::Response) {
        match(*message);
    } else if (message->type != PduType::Trap) {
        ++counters_.foreignPackets;
    } else if (options_.forwardTraps) {
        // No record means nothing to post. Otherwise release() hands the block over to the
        // message.
        if (GlobalBlock record = buildTrapRecord(*message, sender, trapTable_.bytes(), options_.trapClient))
            postBlock(options_.trapClient, WM_XLTR_TRAP, 0, record.release());
    }
}

}
