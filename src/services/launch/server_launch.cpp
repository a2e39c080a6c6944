// The server-launch protocol.
#include "services/launch/server_launch.h"

#include "platform/text.h"
#include "shared/messages.h"

#include <fmt/format.h>

namespace norvessa::inline services {
namespace {

std::string_view switchValue(const Launch& launch, std::string_view name) {
    for (const std::string_view argument : launch.arguments)
        if (argument.starts_with(name))
            return argument.substr(name.size());
    return {};
}

ServerRequest parseRequest(const Launch& launch) {
    const auto number = [&](std::string_view name) {
        return parseNumber<uint16_t>(switchValue(launch, name)).value_or(0);
    };
    ServerRequest request{number("-m"), number("-i"), number("-c")};
    request.device.address = tagNETADDR::parse(switchValue(launch, "-n")).value_or(tagNETADDR{});
    request.device.timeoutSeconds = number("-t");
    request.device.community = switchValue(launch, "-r");
    return request;
}

void report(const ServerRequest& request, HWND server, GlobalBlock findings) {
    MSG reply{request.client, request.replyMessage, request.index};
    if (request.replyMessage == WM_SPAWNNTS) {
        reply.lParam = makeLParam(findings.handle(), server);
        reply.discard = [](LPARAM value) { globalFree(lowWord(value)); };
    } else {
        reply.lParam = makeLParam(server, findings.handle());
        reply.discard = [](LPARAM value) { globalFree(highWord(value)); };
    }
    if (postMessage(reply))
        std::ignore = findings.release();
}

LRESULT serverProcedure(const MSG& msg) {
    if (msg.message == WM_QNDX_SYSTEM_SHUTDOWN)
        destroyWindow(msg.hwnd);
    else if (msg.message == WM_DESTROY)
        postQuitMessage();
    return defWindowProc(msg);
}

}

HINSTANCE startServer(std::string_view program, const ServerRequest& request, Show show,
                      std::string_view tail) {
    std::vector<std::string> words{std::string(program),
                                   fmt::format("-m{}", request.replyMessage),
                                   fmt::format("-i{}", request.index),
                                   fmt::format("-c{}", request.client),
                                   "-n" + request.device.address.text(),
                                   fmt::format("-t{}", uint16_t{request.device.timeoutSeconds}),
                                   "-r" + request.device.community.str()};
    if (!tail.empty())
        words.emplace_back(tail);
    return startProgram(words, show);
}

ServerReply readServerReply(const MSG& msg) {
    if (msg.message == WM_SPAWNNTS)
        return {msg.wParam, highWord(msg.lParam), lowWord(msg.lParam)};
    return {msg.wParam, lowWord(msg.lParam), highWord(msg.lParam)};
}

int runServer(const Launch& launch, const std::function<GlobalBlock(const tagDEVACCESS&)>& work) {
    const ServerRequest request = parseRequest(launch);
    if (request.replyMessage == 0 || !isWindow(request.client)) {
        printError(currentTaskName() + ": -m and -c must name a reply message and a window\n");
        return 1;
    }
    const HWND window = createWindow({"LaunchedServer", currentTaskName(), serverProcedure});
    report(request, window, request.device.address.empty() ? GlobalBlock() : work(request.device));
    pumpUntil([&] { return !isWindow(window) || !isWindow(request.client); });
    return 0;
}

}
