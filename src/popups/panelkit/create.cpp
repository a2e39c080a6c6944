// Creating a popup: completing the request, identifying the agent, and finding library and server.
#include "companions/kindprob/kindprob.h"
#include "platform/clock.h"
#include "popups/panelkit/libraries.h"
#include "services/core/nmcore.h"
#include "services/mib/oidbase.h"
#include "shared/popup_server.h"

namespace norvessa::inline panelkit {
namespace {

constexpr int16_t succeeded = 0;
constexpr int16_t shortestInterval = 10;
constexpr uint16_t defaultAuxValue = 10;
constexpr uint32_t genericRouterKey = 9999;
constexpr Millis serverStartLimit = 20s;

bool isAcceptable(const tagPANELKIT& request) {
    return request.hwndOwner != 0 && bNmIsAddrValid(request.naDevice) && request.wType < PopupTypeLimit &&
           !((request.lOptions & OptionAtOwner) && popupRectEmpty(&request.rcOwner)) &&
           !((request.lOptions & OptionUserData) && request.lUserData == 0);
}

AgentKind kindOf(const tagCOMPLOCATOR& locator) {
    if (locator.abMac != MacAddress{})
        return AgentKindStation;
    if (locator.bPort != 0)
        return AgentKindPort;
    return locator.bSlot != 0 ? AgentKindSlot : AgentKindConcentrator;
}

void applyDefaults(tagPANELKIT& request) {
    if (request.abAgent.wAgentKind == AgentKindUnknown)
        request.abAgent.wAgentKind = kindOf(request.abLocator);
    if (request.iInterval >= 0 && request.iInterval < shortestInterval)
        request.iInterval = shortestInterval;
    if (request.wAuxValue == 0)
        request.wAuxValue = defaultAuxValue;
    if (request.wZoomMin == 0 && request.wZoomMax == 0)
        request.wZoomMax = wholeScale.wMax;
    if (!(request.lOptions & (OptionOwnWindow | OptionAtOwner)))
        request.lOptions |= OptionOwnWindow;
}

void applyDescription(tagPANELKIT& request) {
    if (request.szDeviceName.empty())
        request.szDeviceName = kindprob::vGetAgentName(request.naDevice);
    const auto read = kindprob::vGetAgentAttr(request.naDevice, kindprob::AttrRead);
    if (request.wTimeout == 0)
        request.wTimeout = read.timeoutSeconds;
    if (request.szReadCommunity.empty())
        request.szReadCommunity = read.community;
    if (request.szWriteCommunity.empty())
        request.szWriteCommunity = kindprob::vGetAgentAttr(request.naDevice, kindprob::AttrWrite).community;
}

bool isIdentified(const tagPOPUPAGENT& agent) {
    return agent.lAgentKey != 0 && agent.lAgentMibId != 0;
}

/// Ends a wait, so that a window which is told to close is not destroyed under its caller.
bool isClosing(const MSG& msg) {
    return msg.message == WM_CLOSE || msg.message == WM_DESTROY;
}

int16_t identify(tagPANELKIT& request) {
    const kindprob::Identification found =
        kindprob::identifyAgent("Popup" + std::to_string(request.hwndOwner),
                                {.window = request.hwndOwner,
                                 .address = request.naDevice,
                                 .locator = request.abLocator,
                                 .agentKind = request.abAgent.wAgentKind},
                                isClosing);
    if (found.outcome != kindprob::Outcome::Finished)
        return found.outcome == kindprob::Outcome::NoMemory ? PopupNoMemory : PopupInterrupted;
    const auto entry = std::ranges::find_if(found.entries, [&](const kindprob::tagAGENTENTRY& candidate) {
        return candidate.address == request.naDevice &&
               kindprob::bAgentMatches(candidate.locator, request.abLocator);
    });
    tagPOPUPAGENT& agent = request.abAgent;
    if (entry != found.entries.end()) {
        agent.lAgentKey = entry->agentId;
        agent.lAgentMibId = entry->agentMibId;
    }
    if (isIdentified(agent) || request.iInterval < 0)
        return succeeded;
    if (agent.wAgentKind == AgentKindRouter && lAttachMibDb() > 0) {
        agent.lAgentKey = genericRouterKey;
        agent.lAgentMibId = lFindMibId("GENERIC", "Router");
    }
    return isIdentified(agent) ? succeeded : int16_t{PopupAgentUnknown};
}

HWND serverWindow() {
    return findWindowByTitle(popupServerTitle);
}

/// False when the wait for the server was interrupted.
bool startServer() {
    if (!started(startProgram({inSuiteDirectory("PANELD.EXE")}, Show::Minimized)))
        return true;
    const Millis deadline = now() + serverStartLimit;
    return pumpUntil([] { return serverWindow() != 0; }, serverStartLimit, isClosing) || now() >= deadline;
}

int16_t prepare(tagPANELKIT& request) {
    applyDefaults(request);
    applyDescription(request);
    int16_t result = isIdentified(request.abAgent) ? succeeded : identify(request);
    if (result == PopupInterrupted)
        return result;
    if (result == succeeded) {
        request.abAgent.lKindMibId = lGetMibIdForAgentKind(request.abAgent.wAgentKind);
        if (!loadMechanism(request.wType))
            result = PopupNoMechanism;
    }
    if (result == succeeded && serverWindow() == 0 && !startServer())
        return PopupInterrupted;
    return serverWindow() != 0 ? result : int16_t{PopupNoServer};
}

}

int32_t LCREATEPOPUP(const tagPANELKIT* request, HPOPUP popup) {
    // Asked again after the waits, during which other calls may use ids up.
    const auto idsRanOut = [=] { return popup == 0 && WGETNEXTID(false) == 0; };
    if (!request || !isAcceptable(*request) || highWord(popup) >= PopupTypeLimit || idsRanOut())
        return PopupInvalid;
    const GlobalBlock block = GlobalBlock::copyOf(bytesOf(*request));
    const Locked locked = block.lock();
    if (!locked)
        return block ? PopupLockFailed : PopupNoMemory;
    tagPANELKIT& copy = *locked.as<tagPANELKIT>();
    if (const int16_t result = prepare(copy); result != succeeded)
        return result;
    if (idsRanOut())
        return PopupInvalid;
    const uint16_t id = popup != 0 ? lowWord(popup) : WGETNEXTID(false);
    if (forward(popupHandle(id, copy.wType), "iXCreatePopup", serverWindow(), block.handle()) < 0)
        return PopupRefused;
    return static_cast<int32_t>(popup != 0 ? popup : popupHandle(WGETNEXTID(true), copy.wType));
}

}
