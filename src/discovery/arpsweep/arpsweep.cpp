// ARPSWEEP's start, its main window and its end.
#include "discovery/arpsweep/arpsweep.h"

#include "discovery/arpsweep/arpsweep_view.h"
#include "discovery/arpsweep/command_line.h"
#include "shared/messages.h"
#include "translator/translator.h"

namespace norvessa::discovery {
namespace {

using namespace arp;

constexpr std::string_view help = R"(usage: arpsweep [-nSUBNET] [-RROUTER] [-fLISTFILE] [-g0]

Finds the maker's hubs and switches in routers' ARP tables and stores them. Subnets and routers that are not
given come from the list file, or else from the host platform's objects. -g0: no questions and no final box.
Writes arpsweep.ini in the current directory. Settings: nmcore.ini [Hub Discovery] and comstr.ini.
)";

class Arpsweep {
public:
    ~Arpsweep() {
        iXltrStop();
        destroyWindow(context_.window);
    }

    int run(const Launch& launch) {
        const std::string name = "IP Hub Discovery";
        context_.window = createWindow({name, name, std::bind_front(&Arpsweep::ARPCACHEWNDPROC, this)});
        attachProgressView(context_.window);
        if (open() && bParseArpCommandLine(launch, context_, sweep_)) {
            identifier_.logSkippedCommunities();
            context_.post(WM_PROCESS_ROUTERS);
            runMessageLoop();
        }
        return context_.exitStatus();
    }

private:
    bool open() {
        if (!context_.db.ok())
            return context_.fail(text::noDatabase);
        showWindow(context_.window, context_.settings.showWindow ? Show::Normal : Show::Minimized);
        if (!context_.platform.complete()) {
            messageBox(0, "Can not load platform ARP DLL utility.", "ARP");
            context_.runFails();
            return false;
        }
        context_.platform.setWindow(context_.window);
        if (!identifier_.prepare())
            return context_.fail(text::noDatabase);
        if (iXltrStart({"ARPXLTR", context_.window}) < 0)
            return context_.fail(text::noTranslator);
        return uiXltrGetStacks() & StackIp || context_.fail(text::noIpStack);
    }

    void onTimer(uint16_t id) {
        if (id == KardelWatch)
            companions_.onKardelWatch();
        else if (id == SubnetTick)
            context_.post(WM_PROCESS_SUBNETS);
        else if (id == RouterTressanWait && !companions_.bTressanRunning())
            sweep_.onTressanComplete();
        else if (id == ClosingTressanWait && !companions_.bTressanRunning())
            postMessage(context_.window, WM_CLOSE);
        else if (id == NewestLineTick)
            context_.showNewestLine();
    }

    void onRegisteredMessage(const MSG& msg) {
        if (msg.message == WM_PROCESS_ROUTERS) {
            sweep_.vProcessRouters();
        } else if (msg.message == WM_PROCESS_SUBNETS) {
            sweep_.vProcessSubnets();
            sweep_.vCheckArpProgress();
        } else if (msg.message == KARDEL_RTN_MSG) {
            companions_.onKardelReply(lowWord(msg.lParam), highWord(msg.lParam));
        } else if (msg.message == WM_TRESSAN_COMPLETE) {
            sweep_.onTressanComplete();
        } else if (msg.message == WM_QNDX_DB_CHANGE && msg.wParam == KindCommunityFound) {
            sweep_.bOnArpDbChange(static_cast<DESCRECID>(msg.lParam));
        }
    }

    LRESULT ARPCACHEWNDPROC(const MSG& msg) {
        switch (msg.message) {
        case WM_ARP_SUBNET: return sweep_.bAddSubnet(fromLParam<tagARPSUBNET>(msg.lParam)->address);
        case WM_ARP_ROUTER: return sweep_.bAddRouter(fromLParam<tagARPROUTER>(msg.lParam)->address);
        case WM_XLTR_RESPONSE: sweep_.bOnArpReply(GlobalBlock(lowWord(msg.lParam))); break;
        case WM_TIMER: onTimer(msg.wParam); break;
        case WM_QUERYOPEN:
            if (!context_.settings.showWindow)
                messageBeep();
            return context_.settings.showWindow;
        case WM_ENDSESSION:
            if (msg.wParam)
                destroyWindow(msg.hwnd);
            break;
        case WM_DESTROY:
            iXltrStop();
            postQuitMessage();
            break;
        default: onRegisteredMessage(msg);
        }
        context_.showNewestLineSoon();
        return defWindowProc(msg);
    }

    Context context_;
    Identifier identifier_{context_};
    Results results_{context_};
    Companions companions_{context_, results_};
    Sweep sweep_{context_, identifier_, results_, companions_};
};

int arpsweepMain(const Launch& launch) {
    return launch.previousInstance != 0 ? 0 : Arpsweep().run(launch);
}

}

Program arpsweepProgram() {
    static constexpr std::string_view switches[] = {"-n", "-R", "-f", "-g"};
    return {.name = "arpsweep", .main = arpsweepMain, .help = help, .switches = switches};
}

}
