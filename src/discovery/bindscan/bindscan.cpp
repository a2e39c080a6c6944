// BINDSCAN's command line, hidden frame and boxes.
#include "discovery/bindscan/bindscan.h"

#include "discovery/bindscan/engine.h"
#include "discovery/scankit/section.h"
#include "platform/boxes.h"
#include "platform/files.h"
#include "platform/text.h"
#include "shared/messages.h"

#include <fmt/format.h>

namespace norvessa::bindscan {
namespace {

constexpr std::string_view help = R"(usage: bindscan -fInputFile [-g0] [-cWindow] [-kIdentifier]

Finds the NetWare servers, IPX segments and IPX devices that netware.txt describes, writes them to the device
log and hands them to the discovery client. Settings: DISCOVER.INI.

  -f  the input file, in the home
  -g0 no message boxes
  -c  the discovery client's window
  -k  a number that is passed back to the client
)";

/// Only the start of an argument counts, so that a file name such as "my-config" is not taken for switches.
std::string switchValue(const Launch& launch, std::string_view name) {
    for (const std::string& argument : launch.arguments)
        if (argument.starts_with(name))
            return argument.substr(name.size());
    return "";
}

/// Empty when it is too long.
std::string inputPath(const std::string& name) {
    if (!name.starts_with('/') && !startsWithNoCase(name, homeDrive))
        return scankit::suiteFile(name);
    return name.size() <= scankit::longestPath ? name : "";
}

class CBindScanApp {
public:
    explicit CBindScanApp(const Launch& launch) : launch_(launch), boxes_(switchValue(launch, "-g") != "0") {}
    ~CBindScanApp() { close(); }

    int run() {
        const Failure failure = start();
        if (!failure) {
            const int status = runMessageLoop();
            return status != 0 || server_.logRefused() ? 1 : 0;
        }
        if (boxes_)
            messageBox(0, std::string(*failure), std::string(texts::errorCaption));
        else
            printError(fmt::format("bindscan: {}\n", *failure));
        return 1;
    }

private:
    Failure start() {
        const std::string name = switchValue(launch_, "-f");
        if (name.empty())
            return texts::usage;
        const std::string path = inputPath(name);
        if (path.empty())
            return texts::pathTooLong;
        frame_ = createWindow(
            {"CBindScanMainWnd", std::string(texts::title), std::bind_front(&CBindScanApp::handle, this)});
        if (frame_ == 0)
            return texts::noWindow;
        const HWND client = parseNumber<HWND>(switchValue(launch_, "-c")).value_or(0);
        const auto identifier = static_cast<uint16_t>(leadingNumber(switchValue(launch_, "-k")));
        const Failure failure = server_.Init(frame_, client, identifier);
        return failure ? failure : server_.Start(path);
    }

    void complete() {
        if (boxes_ && frame_ != 0)
            messageBox(0, std::string(texts::completed), std::string(texts::title));
        if (frame_ != 0)
            postMessage(frame_, WM_CLOSE);
    }

    void close() {
        server_.stop();
        destroyWindow(std::exchange(frame_, 0));
    }

    LRESULT handle(const MSG& msg) {
        if (msg.message == WM_CLOSE || msg.message == WM_QNDX_SYSTEM_SHUTDOWN ||
            (msg.message == WM_ENDSESSION && msg.wParam)) {
            close();
            return 0;
        }
        if (msg.message == WM_DESTROY)
            postQuitMessage();
        return defWindowProc(msg);
    }

    const Launch& launch_;
    const bool boxes_;
    HWND frame_ = 0;
    CDiscBindScan server_{[this] { complete(); }};
};

}

Program bindscanProgram() {
    static constexpr std::string_view switches[] = {"-f", "-c", "-k", "-g"};
    return {.name = "bindscan",
            .main = [](const Launch& launch) { return CBindScanApp(launch).run(); },
            .help = help,
            .switches = switches};
}

}
