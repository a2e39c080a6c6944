// HOSTLINK's start and end, its main window and its tick.
#include "hostsync/hostlink.h"

#include "hostsync/synchroniser.h"
#include "hostsync/views.h"
#include "platform/boxes.h"
#include "services/core/nmcore.h"
#include "services/devdb/agntbook.h"
#include "services/mib/oidbase.h"
#include "translator/translator.h"

namespace norvessa::hostsync {
namespace {

constexpr uint16_t tickTimer = 100;
constexpr Millis tickPeriod = 1s;
constexpr size_t longestPostedText = 158;

constexpr std::string_view help = R"(usage: hostlink

Keeps the host platform's objects (norvessa host) and the suite's device database in step, identifies new
hubs and finds each flat network's representative NMM. Settings: nmcore.ini [OV HX].
)";

LRESULT LSTATUSBAROWNERWNDPROC(const MSG& msg) {
    if (msg.message == WM_DESTROY)
        postQuitMessage();
    return defWindowProc(msg);
}

/// True each time a period has passed.
bool elapses(Millis& passed, Millis period) {
    passed += tickPeriod;
    const bool due = passed >= period;
    passed = due ? 0ms : passed;
    return due;
}

class Hostlink {
public:
    ~Hostlink() {
        iXltrStop();
        destroyWindow(context_.window);
    }

    int run() {
        if (!testMemory())
            return 1;
        context_.window = createWindow({std::string(mainWindowClass), loadText(Text::MainTitle),
                                        std::bind_front(&Hostlink::DPWNDPROC, this)});
        context_.statusWindow = createWindow(
            {"StatusBarOwnerWindowDP", loadText(Text::Caption), LSTATUSBAROWNERWNDPROC, context_.window});
        attachStatusView(context_.statusWindow);
        context_.startLog();
        if (!open())
            return 1;
        OURSETTIMER(context_.window, tickTimer, tickPeriod);
        vInitHostDb();
        runMessageLoop();
        return context_.logLost() ? 1 : context_.exitStatus;
    }

private:
    bool testMemory() {
        const int kilobytes = context_.settings.conventionalKilobytes;
        const HGLOBAL block = kilobytes > 0 ? globalAlloc(kilobytes * 1024) : 0;
        if (kilobytes == 0 || globalFree(block))
            return true;
        context_.showError(block == 0 ? Text::MemoryLow : Text::MemoryNotFreed, std::to_string(kilobytes));
        return false;
    }

    bool open() {
        if (!bNmGetSubnetMask(context_.mask) || lOpenMibDb() <= 0) {
            printError("hostlink: \"IP Subnet Mask\" in nmcore.ini is no address\n");
            return false;
        }
        const bool translatorRuns = iXltrStart({"DPXLTR", context_.window}) == 0;
        context_.stacks = uiXltrGetStacks();
        opened_ = translatorRuns && uiInitAgntBook() && context_.db.ok() && context_.host.ok();
        if (!opened_)
            context_.showError(translatorRuns ? Text::HostDatabaseFailed : Text::TranslatorFailed);
        return opened_;
    }

    void onTablesReady() {
        FlatNetworks& networks = work_.networks();
        context_.showStatus(Text::Synchronizing);
        context_.tablesReady = true;
        if (!work_.hasWork())
            context_.handOver();
        networks.dialog().refreshCancel(networks.size());
        if (networks.withoutAgent() == networks.size())
            context_.hideStatus();
    }

    void onTick() {
        if (std::exchange(tickRunning_, true))
            return;
        const bool backgroundDue = elapses(sinceBackgroundPass_, context_.settings.backgroundInterval);
        if (backgroundDue && ((context_.background && work_.hasWork()) || work_.isStalled()))
            work_.pass();
        if (elapses(sincePollPass_, context_.settings.pollInterval))
            synchroniser_.pollPass();
        tickRunning_ = false;
    }

    void displayMessage(Text caption, GlobalBlock block) const {
        const std::string text(untilNul(asText(block.lock().bytes())));
        block = GlobalBlock();
        if (text.size() <= longestPostedText)
            messageBox(context_.window, text, loadText(caption));
    }

    void cancelNetwork(GlobalBlock block) {
        const size_t before = work_.networks().size();
        work_.networks().finish(readBlock<tagNETADDR>(block.handle()).value_or(tagNETADDR{}));
        if (work_.networks().size() != before && !context_.background)
            context_.requestPass();
        work_.networks().dialog().activate();
    }

    void onRegisteredMessage(const MSG& msg) {
        if (msg.message == HX_TABLES_READY) {
            onTablesReady();
        } else if (msg.message == HX_DB_CHANGED) {
            while (peekMessage(msg.hwnd, HX_DB_CHANGED)) {
            }
            synchroniser_.synchronise();
        } else if (msg.message == WM_PROCESS_DP_BUFFERS) {
            work_.pass();
            yield();
        } else if (msg.message == WM_QNDX_DB_CHANGE) {
            outputDebugString("QNDX DB CHANGE\n");
            synchroniser_.onDescriptionChange(msg.wParam, static_cast<DESCRECID>(msg.lParam));
        } else if (msg.message == WM_DISPLAY_MESSAGE) {
            displayMessage(static_cast<Text>(msg.wParam), GlobalBlock(lowWord(msg.lParam)));
        } else if (msg.message == WM_QNDX_DB_CANCEL) {
            cancelNetwork(GlobalBlock(lowWord(msg.lParam)));
        }
    }

    LRESULT DPWNDPROC(const MSG& msg) {
        if (msg.message == WM_QNDX_SYSTEM_SHUTDOWN || (msg.message == WM_ENDSESSION && msg.wParam)) {
            destroyWindow(msg.hwnd);
        } else if (msg.message == WM_DESTROY) {
            iXltrStop();
            postQuitMessage();
        } else if (msg.message == WM_QUERYOPEN) {
            messageBeep();
            return 0;
        } else if (msg.message == WM_TIMER && msg.wParam == tickTimer) {
            onTick();
        } else if (msg.message == WM_XLTR_RESPONSE) {
            work_.onAnswer(GlobalBlock(lowWord(msg.lParam)));
        } else if (opened_) {
            onRegisteredMessage(msg);
        }
        return defWindowProc(msg);
    }

    Context context_;
    WorkLists work_{context_};
    Synchroniser synchroniser_{context_, work_};
    bool opened_ = false;
    bool tickRunning_ = false;
    Millis sinceBackgroundPass_{};
    Millis sincePollPass_{};
};

int hostlinkMain(const Launch& launch) {
    return launch.previousInstance != 0 ? 0 : Hostlink().run();
}

}

Program hostlinkProgram() {
    return {.name = "hostlink", .main = hostlinkMain, .help = help, .switches = noSwitches};
}

}
