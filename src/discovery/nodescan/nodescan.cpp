// NODESCAN's options, its frame window, and the setting that it changes while it runs.
#include "discovery/nodescan/nodescan.h"

#include "discovery/nodescan/nodescan_view.h"
#include "discovery/nodescan/scan.h"
#include "platform/ini.h"
#include "shared/messages.h"
#include "translator/translator.h"

namespace norvessa::discovery {
namespace {

constexpr std::string_view help = R"(usage: nodescan [-g0] [-log]

Finds the end stations behind every hub of the device database and stores them.
-g0: do not offer to look up their names at the end. -log: write stnprobe.log in the current directory.
)";

/// segnodes.ini [DECOM] NodesNumber is 20 for as long as this lives.
class NodesNumber {
public:
    NodesNumber() { write("20"); }
    NodesNumber(const NodesNumber&) = delete;
    ~NodesNumber() { write(saved_); }

private:
    static constexpr std::string_view file = "segnodes.ini", section = "DECOM", key = "NodesNumber";

    static void write(const std::string& value) {
        IniFile ini(file);
        value.empty() ? ini.removeKey(section, key) : ini.set(section, key, value);
        if (!ini.save())
            printError("nodescan: cannot write segnodes.ini\n");
    }

    const std::string saved_ = IniFile(file).text(section, key);
};

NodeScan::Options readOptions(const Launch& launch) {
    NodeScan::Options options;
    for (const std::string& word : launch.arguments) {
        if (word == "-g0")
            options.offerWhoscan = false;
        else if (word == "-log")
            options.log = true;
        else
            break;
    }
    return options;
}

LRESULT frameProcedure(std::optional<NodeScan>& scan, const MSG& msg) {
    if (msg.message == WM_XLTR_RESPONSE) {
        scan->onObjectId(GlobalBlock(lowWord(msg.lParam)));
    } else if (msg.message == WM_SPAWNNTS) {
        scan->onNodeData(readServerReply(msg));
    } else if (msg.message == WM_TIMER) {
        scan->onTimer(msg.wParam);
    } else if (msg.message == WM_QNDX_SYSTEM_SHUTDOWN) {
        destroyWindow(msg.hwnd);
    } else if (msg.message == WM_DESTROY) {
        iXltrStop();
        postQuitMessage();
    }
    return defWindowProc(msg);
}

int nodescanMain(const Launch& launch) {
    if (launch.previousInstance != 0)
        return 0;
    std::optional<NodeScan> scan;
    const HWND window = createWindow(
        {"NodeScanFrame", std::string(nodescanTitle), std::bind_front(frameProcedure, std::ref(scan))});
    attachNodescanView(window);
    showWindow(window, launch.show);
    std::optional<NodesNumber> nodesNumber;
    if (scan.emplace(window, readOptions(launch)).start())
        nodesNumber.emplace();
    runMessageLoop();
    return scan->failed() ? 1 : 0;
}

}

Program nodescanProgram() {
    return {"nodescan", nodescanMain, help};
}

}
