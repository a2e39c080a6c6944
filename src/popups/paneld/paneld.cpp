// PANELD's window, timer, start and end.
#include "popups/paneld/paneld.h"

#include "platform/ini.h"
#include "popups/paneld/poll_table.h"
#include "popups/panelkit/panelkit.h"
#include "services/core/nmcore.h"
#include "services/devdb/agntbook.h"
#include "translator/translator.h"

namespace norvessa::paneld {
namespace {

constexpr uint16_t pollTimer = 1;
constexpr Millis tickPeriod = 200ms;
constexpr int sendPassesInARow = 10;
constexpr int defaultWaitTick = 50;

class Server {
public:
    int run() {
        if (window_ == 0 || iXltrStart({"PANELDXLTR"}) != 0 || !OURSETTIMER(window_, pollTimer, tickPeriod) ||
            !book_.ok()) {
            destroyWindow(window_);
            return 1;
        }
        const int status = runMessageLoop();
        destroyWindow(window_);
        return status;
    }

private:
    LRESULT handle(const MSG& msg) {
        switch (msg.message) {
        case WM_TIMER: tick(); return 0;
        case WM_XLTR_RESPONSE: table_.takeReply(GlobalBlock(lowWord(msg.lParam))); return 0;
        case WM_QUERYOPEN: return 0;
        case WM_QUERYENDSESSION: destroyWindow(window_); return 1;
        case WM_CLOSE:
            VFREEPOPUPDLL(UINT16_MAX);
            destroyWindow(window_);
            return 0;
        case WM_DESTROY: postQuitMessage(); return 0;
        default: return handleRegistered(msg);
        }
    }

    LRESULT handleRegistered(const MSG& msg) {
        if (msg.message == WM_ADD_POPUP)
            return msg.lParam != 0 ? table_.add(msg.wParam, *fromLParam<const tagADDPOPUP>(msg.lParam)) : 0;
        if (msg.message == WM_SET_MIB)
            return msg.lParam != 0 ? table_.set(msg.wParam, *fromLParam<const tagSETMIB>(msg.lParam)) : 0;
        if (msg.message == WM_DELETE_POPUP)
            return table_.remove(msg.wParam);
        if (msg.message == WM_CHANGE_POPUP)
            return table_.change(msg.wParam, lowWord(msg.lParam), highWord(msg.lParam));
        if (msg.message == WM_SUBMIT)
            return table_.submit(msg.wParam);
        if (msg.message == WM_SYNCPOLL)
            return table_.synchronise(msg.wParam);
        if (msg.message == WM_QNDX_DB_CHANGE)
            return followDescription(msg.wParam, static_cast<DESCRECID>(msg.lParam));
        if (msg.message == WM_QNDX_SYSTEM_SHUTDOWN)
            return shutdownCount_ = 1;
        if (msg.message != WM_FREE_DLL)
            return defWindowProc(msg);
        VFREEPOPUPDLL(msg.wParam);
        return 1;
    }

    void tick() {
        if (shutdownCount_ > 0) {
            if (++shutdownCount_ >= waitTick_)
                postMessage(window_, WM_CLOSE);
        } else if (++passCount_ > sendPassesInARow) {
            passCount_ = 0;
            table_.watchdogPass();
        } else {
            table_.sendPass();
        }
    }

    bool followDescription(WPARAM kind, DESCRECID record) {
        if (!bLockAgntBook(book_))
            return false;
        Description device;
        bGetDescField(book_, record, DA_NETADDR, device.address);
        bGetDescField(book_, record, DA_TIMEOUT, device.timeoutSeconds);
        bGetDescField(book_, record, DA_RDCOMMUNITY, device.readCommunity);
        bGetDescField(book_, record, DA_WRCOMMUNITY, device.writeCommunity);
        vUnlockAgntBook(book_);
        table_.describe(device, kind, record);
        return true;
    }

    const int waitTick_ = IniFile(coreIni).number("Popup Server", "WaitTick", defaultWaitTick);
    int shutdownCount_ = 0;
    int passCount_ = 0;
    const DevDb book_;
    const HWND window_ = createWindow(
        {"PANELD", std::string(popupServerTitle), [this](const MSG& msg) { return handle(msg); }});
    PollTable table_{window_};
};

int run(const Launch& launch) {
    if (launch.previousInstance != 0)
        return 0;
    const int status = std::make_unique<Server>()->run();
    iXltrStop();
    return status;
}

}

Program paneldProgram() {
    return {"paneld", run,
            "usage: paneld\nPolls devices for the popups. It has no window, and the first popup starts it.\n",
            false, noSwitches};
}

}
