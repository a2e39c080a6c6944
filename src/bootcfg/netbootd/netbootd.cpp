// NETBOOTD's start, its timer and its end.
#include "bootcfg/netbootd/netbootd.h"

#include "bootcfg/agentset/agentset.h"
#include "bootcfg/netbootd/log_window.h"
#include "bootcfg/server/bootp.h"
#include "bootcfg/server/tftp.h"
#include "platform/boxes.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "shared/messages.h"
#include "ui/controls.h"

namespace norvessa::bootcfg {
namespace {

constexpr std::string_view mainCaption = "Vantorel Bootp and TFTP Server";
constexpr uint16_t serverTimer = 301;
constexpr Millis wElapse = 55ms;
/// A datagram has come. The timer runs only while some are waiting, so an idle server sleeps.
constexpr MessageId WM_WAKE = WM_USER + 69;
constexpr int failed = 1;

int traceLevel(const Launch& launch) {
    int level = 1;
    for (const std::string& token : splitWords(launch.commandLine(), " \t\n,\""))
        if (token.starts_with("-d"))
            level = parseNumber<int>(token.substr(2)).value_or(level);
    return level;
}

class Netbootd {
public:
    int run(const Launch& launch) {
        if (!start(launch)) {
            destroyWindow(hWndMain);
            return failed;
        }
        return runMessageLoop();
    }

private:
    bool start(const Launch& launch) {
        const std::string tablePath = Get_BootpFile();
        hWndMain = createWindow({std::string(bootServerClass), std::string(mainCaption),
                                 [this](const MSG& msg) { return PARENTWNDPROC(msg); }});
        logWindow_.emplace(hWndMain, server_.log, tablePath);
        showWindow(hWndMain, launch.show);
        server_.log.debug = traceLevel(launch);
        connectServer();
        if (!server_.log.createFile())
            return complain("Unable to open logging files. Exiting", "BOOTP/TFTP");
        chooseRoot();
        // What uploads left that a killed server could not finish.
        removeReplacementLeftovers(hostPath(server_.szTftpRoot));
        if (!bootp_.BOOTP_CONN(tablePath))
            return complain("Unable To MAKE Network Connection. REBOOT Computer and Run Again\n" +
                                server_.udp.openFailure(),
                            "BOOTP");
        if (!reports_.ok()) {
            messageBeep();
            return false;
        }
        tftp_.onRequest = [this] { wake(); };
        if (!listen())
            return false;
        server_.udp.bootp->onReadable = tftp_.onRequest;
        return true;
    }

    void connectServer() {
        server_.stopping = [this] {
            return desktopEnding() || ended_ || isMessageQueued(hWndMain, WM_CLOSE) ||
                   isMessageQueued(hWndMain, WM_QNDX_SYSTEM_SHUTDOWN);
        };
        server_.showActivity = [this](std::string_view activity) {
            setWindowTitle(hWndMain, std::string(activity.empty() ? mainCaption : activity));
        };
        server_.showBusy = [this](bool busy) { ui::setBusyCursor(hWndMain, busy); };
        server_.registeredApps = GETREGISTEREDAPPS;
    }

    void chooseRoot() {
        const std::string root = IniFile(winIni).text("NETBOOTD", "ROOTDIR");
        if (root.empty() || root == "JUNK")
            server_.log.cn_inform("ROOTDIR is not set, serving " + server_.szTftpRoot);
        else
            server_.szTftpRoot = root;
    }

    bool listen() {
        return tftp_.SETUP_CN() ||
               complain("TFTP Port in Use.\nQuitting NETBOOTD!!\n" + server_.udp.openFailure(),
                        "Load Server");
    }

    bool complain(std::string text, std::string title) {
        messageBox(hWndMain, std::move(text), std::move(title), BoxIcon::Error);
        return false;
    }

    LRESULT PARENTWNDPROC(const MSG& msg) {
        if (msg.message == WM_TIMER || msg.message == WM_WAKE)
            serve(msg.message == WM_TIMER);
        else if (msg.message == WM_COMMAND)
            logWindow_->command(msg.wParam);
        else if (msg.message == WM_QNDX_SYSTEM_SHUTDOWN || (msg.message == WM_ENDSESSION && msg.wParam))
            destroyWindow(hWndMain);
        else if (msg.message == WM_DESTROY)
            end();
        return defWindowProc(msg);
    }

    void wake() {
        if (!isMessageQueued(hWndMain, WM_WAKE))
            postMessage(hWndMain, WM_WAKE);
    }

    /// BOOTP requests are taken one a tick; a TFTP request is served at once. A transfer drops the BOOTP
    /// requests that wait, so one that came before it has its turn first.
    void serve(bool tick) {
        if (std::exchange(serving_, true))
            return;
        if (tick || tftp_.hasRequest())
            bootp_.BOOTP_LSTN();
        tftp_.CN_LSTN();
        if (!server_.stopping() && !listen()) {
            postQuitMessage(failed);
            destroyWindow(hWndMain);
        }
        serving_ = false;
        if (!ended_)
            keepTicking(server_.udp.bootp->readable() || tftp_.hasRequest());
    }

    void keepTicking(bool wanted) {
        if (!wanted)
            killTimer(hWndMain, serverTimer);
        else if (!ticking_)
            setTimer(hWndMain, serverTimer, wElapse);
        ticking_ = wanted;
    }

    /// May be sent in the middle of a transfer. The ports are free at once, for a successor.
    void end() {
        ended_ = true;
        server_.udp.UDP_CLOSE(server_.udp.bootp);
        tftp_.cn_close();
        postQuitMessage();
    }

    HWND hWndMain = 0;
    Server server_;
    FailureReports reports_{server_};
    BootpServer bootp_{server_, reports_};
    TftpServer tftp_{server_, reports_};
    std::optional<LogWindow> logWindow_;
    bool serving_ = false;
    bool ticking_ = false;
    bool ended_ = false;
};

int WINMAIN(const Launch& launch) {
    outputDebugString("BOOTPD starting ...\n");
    if (findWindowByClass(bootServerClass)) {
        printError("netbootd: already running\n");
        return failed;
    }
    return Netbootd().run(launch);
}

}

Program netbootdProgram() {
    return {.name = "netbootd",
            .main = WINMAIN,
            .help = "usage: netbootd [-dLEVEL]\n"
                    "Answers BOOTP requests from the boot table and serves files by TFTP.\n"
                    "Its settings are in section [NETBOOTD] of WIN.INI.\n"
                    "  -dLEVEL  how much is traced when NORVESSA_DEBUG is set (default 1)\n",
            .restartedByOthers = true};
}

}
