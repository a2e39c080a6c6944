// kardel.
#include "companions/kardel/kardel.h"

#include "companions/setupq/switch_table.h"
#include "platform/text.h"
#include "services/core/address_text.h"
#include "services/devdb/device_access.h"

namespace norvessa::companions {
namespace {

int kardelMain(const Launch& launch) {
    const auto word = [&](std::string_view key) {
        std::string value;
        bGetWordAfterKey(launch.commandLine(), key, value);
        return split(value, ',').front();
    };
    const auto address = tagNETADDR::parse(word("-n"));
    const HWND client = parseNumber<HWND>(word("-c"), 16).value_or(0);
    const auto message = parseNumber<MessageId>(word("-i"), 16);
    if (!address || !message || !isWindow(client))
        return 2;
    const HWND window = createWindow({"Kardel", "kardel"});
    const GlobalBlock reply = setupq::askSwitchTable(deviceAccessOf(*address));
    postMessage(client, *message, 0, makeLParam(reply.handle(), window));
    pumpUntil([=] { return !isWindow(window) || !isWindow(client); });
    return reply ? 0 : 1;
}

}

Program kardelProgram() {
    return {"kardel", kardelMain};
}

}
