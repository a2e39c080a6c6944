// A desktop whose one program does what its first argument says.
#include "launcher/commands.h"
#include "platform/boxes.h"
#include "platform/desktop.h"
#include "platform/memory.h"
#include "platform/programs.h"
#include "platform/text.h"
#include "services/describe/describe.h"
#include "shared/messages.h"
#include "translator/translator.h"

#include <fmt/format.h>

namespace norvessa {
namespace {

/// Answers every tick by posting a block to the window titled "asker", when there is one.
int stay() {
    const HWND window =
        createWindow({"Stay", "stay", [](const MSG& msg) -> LRESULT {
                          if (msg.message == WM_TIMER)
                              postBlock(findWindowByTitle("asker"), WM_USER, 0,
                                        GlobalBlock::copyOf(asBytes("tick\n")).release());
                          if (msg.message == WM_QNDX_SYSTEM_SHUTDOWN || msg.message == WM_CLOSE) {
                              printOut("closing\n");
                              postQuitMessage();
                          }
                          return msg.message == WM_USER && setTimer(msg.hwnd, 1, 20ms);
                      }});
    printOut(fmt::format("staying in {} as {}\n", getpid(), window));
    return runMessageLoop();
}

int ask() {
    const HWND window = createWindow({"Ask", "asker", [](const MSG& msg) {
                                          if (msg.message == WM_USER)
                                              printOut(asText(GlobalBlock(msg.lParam).lock().bytes()));
                                          return 0;
                                      }});
    sendMessage(findWindowByTitle("stay"), WM_USER);
    return static_cast<int>(messageBox(window, "Go on?", "Question", BoxIcon::Question, BoxButtons::YesNo));
}

/// Keeps the suite the first time that it is to end, after the programs agreed, as a map changed meanwhile
/// does. `asking` asks the operator first whether to keep it, a question that the end waits for.
int keep(bool asking) {
    const HWND window =
        createWindow({"Keep", "keeper", [=](const MSG& msg) -> LRESULT {
                          static bool kept = false;
                          if (msg.message == WM_QNDX_QUERY_SHUTDOWN && asking) {
                              const KeepingQuestion question;
                              if (messageBox(msg.hwnd, "Keep the suite?", "Keeping", BoxIcon::Question,
                                             BoxButtons::YesNo) == BoxAnswer::Yes)
                                  refuseSystemEnd();
                          } else if (msg.message == WM_QNDX_QUERY_SHUTDOWN) {
                              printOut("asked\n");
                          } else if (msg.message == WM_QNDX_SYSTEM_SHUTDOWN && !asking && !kept) {
                              kept = true;
                              refuseSystemEnd();
                          } else if (msg.message == WM_QNDX_SYSTEM_SHUTDOWN) {
                              postQuitMessage();
                          }
                          return 0;
                      }});
    printOut(fmt::format("keeping as {}\n", window));
    return runMessageLoop();
}

/// Closes with the end of the suite, and asks for an end as it goes.
int request() {
    createWindow({"Request", "requester", [](const MSG& msg) -> LRESULT {
                      if (msg.message == WM_QNDX_SYSTEM_SHUTDOWN) {
                          requestSystemEnd();
                          postQuitMessage();
                      }
                      return 0;
                  }});
    printOut("requesting\n");
    return runMessageLoop();
}

int restart() {
    const HWND old = findWindowByTitle("stay");
    postMessage(old, WM_CLOSE);
    startTask("restarter", [old] {
        waitUntil([old] { return !isWindow(old); });
        return winExec("rig stay");
    });
    return 0;
}

int describe() {
    const HWND dialog =
        vOpenDescDialog(0, "GENERIC_BRIDGE_DESC", tagNETADDR::fromIp(loopbackAddress), "bridge");
    pumpUntil([=] { return !isWindow(dialog); });
    return 0;
}

int rigMain(const Launch& launch) {
    const std::string& what = launch.arguments.at(0);
    if (const auto status = parseNumber<int>(what))
        return *status;
    if (what == "translate")
        return iXltrStart({"RigXltr"}) == 0 ? stay() : 1;
    if (what == "keep" || what == "keepask")
        return keep(what == "keepask");
    if (what == "request")
        return request();
    return what == "stay" ? stay() : what == "ask" ? ask() : what == "restart" ? restart() : describe();
}

}
}

int main(int argc, char** argv) {
    using namespace norvessa;
    return launcher::runCommandLine(argc, argv, [] {
        registerTranslatorModules();
        registerProgram({"rig", rigMain, "usage: rig\n", true});
    });
}
