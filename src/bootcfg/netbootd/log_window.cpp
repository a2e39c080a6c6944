// NETBOOTD's menu, and the log as its window shows it.
#include "bootcfg/netbootd/log_window.h"

#include "bootcfg/netbootd/netbootd.h"
#include "bootcfg/netbootd/server_view.h"
#include "platform/boxes.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "services/qndxaid/qndxaid.h"
#include "ui/controls.h"
#include "ui/menu.h"

namespace norvessa::bootcfg {
namespace {

constexpr ui::MenuItem BootpTftpMenu[] = {
    {0, 0, "&System"},
    {1, CmdAbout, "A&bout Server..."},
    {0, CmdEditFile, "&EditFile"},
    {0, 0, "&Log"},
    {1, CmdLogToFile, "Log To &File"},
    {1, CmdLogToWindow, "Log To &Window"},
    {1, CmdLogToBoth, "&Log To Window and File"},
    {1, CmdLogOff, "Turn &Off Logging"},
    {0, 0, "&Options"},
    {1, 0, "&Purge Log Window"},
    {2, CmdPurgeAll, "&All"},
    {2, CmdPurgeSelected, "&Selected"},
    {2, CmdPurgeTopHalf, "&Top Half"},
    {1, 0, "&Verbose Level"},
    {2, CmdSummary, "&Summary"},
    {2, CmdInformational, "&Informational"},
    {2, CmdDebug, "&Debug"},
    {0, 0, "&Help"},
    {1, CmdHelp, "&Help"},
};

Verbosity configuredVerbosity() {
    const std::string word = IniFile(winIni).text("NETBOOTD", "Verbose");
    return equalsNoCase(word, "Debug")           ? Debug
           : equalsNoCase(word, "Informational") ? Informational
                                                 : Summary;
}

}

LogWindow::LogWindow(HWND window, ServerLog& log, std::string tablePath)
    : window_(window), log_(log), tablePath_(std::move(tablePath)) {
    attachServerView(window);
    ui::setMenu(window, BootpTftpMenu);
    log.window = [window](const std::string& date, const std::string& line) {
        ui::setItemText(window, LogCaption, "BOOTP and TFTP Logging. " + date);
        appendLogLine(window, line);
    };
    chooseDestination(CmdLogToBoth);
    chooseVerbosity(configuredVerbosity());
}

void LogWindow::command(uint16_t id) {
    switch (id) {
    case CmdAbout: return showAbout();
    case CmdEditFile: return editTable();
    case CmdLogToFile:
    case CmdLogToWindow:
    case CmdLogToBoth:
    case CmdLogOff: return chooseDestination(id);
    case CmdPurgeAll: return ui::setListItems(window_, LogList, {});
    case CmdPurgeSelected: return removeSelectedLogLines(window_);
    case CmdPurgeTopHalf: return removeFirstLogLines(window_, ui::listCount(window_, LogList) / 2);
    case CmdSummary: return chooseVerbosity(Summary);
    case CmdInformational: return chooseVerbosity(Informational);
    case CmdDebug: return chooseVerbosity(Debug);
    case CmdHelp: bShowHelp(window_, "bootp.hlp");
    }
}

void LogWindow::chooseDestination(uint16_t id) {
    const bool again = id == destination_;
    log_.bLogOK = id == CmdLogToWindow || id == CmdLogToBoth;
    log_.bOpenFile = !again && (id == CmdLogToFile || id == CmdLogToBoth);
    const bool showsLog = log_.bLogOK && !again;
    ui::showItem(window_, LogCaption, showsLog);
    ui::showItem(window_, LogList, showsLog);
    ui::showItem(window_, LogoArea, !showsLog);
    destination_ = again ? 0 : id;
    markOnly(CmdLogToFile, CmdLogOff, destination_);
}

void LogWindow::chooseVerbosity(Verbosity level) {
    log_.verbose = level;
    markOnly(CmdSummary, CmdDebug, CmdSummary + (level - Summary));
}

void LogWindow::markOnly(uint16_t first, uint16_t last, uint16_t marked) {
    for (uint16_t id = first; id <= last; ++id)
        ui::checkItem(window_, id, id == marked);
}

void LogWindow::editTable() {
    if (messageBox(window_, "Changes cannot be re-used dynamically\nContinue?", "BOOTP/TFTP",
                   BoxIcon::Question, BoxButtons::YesNo) != BoxAnswer::Yes)
        return;
    const std::string commandLine = IniFile(winIni).text("NETBOOTD", "Editor", "notepad.exe") + " " +
                                    quoteArgument(hostPath(tablePath_).native());
    if (!started(winExec(commandLine)))
        messageBox(window_, fmt::format(" Cannot execute command: \"{}\"", commandLine), "BOOTP/TFTP",
                   BoxIcon::Error);
}

void LogWindow::showAbout() {
    const auto procedure = [](const MSG& msg) {
        if (msg.message == WM_COMMAND)
            ui::endDialog(msg.hwnd, msg.wParam);
        return defWindowProc(msg);
    };
    const HWND dialog = createWindow({"AboutBox", "About Server", procedure, window_});
    attachAboutView(dialog);
    ui::runModal(dialog);
}

}
