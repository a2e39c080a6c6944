// Settings, the adapter's entry points, and outputs.
#include "discovery/arpsweep/context.h"

#include "discovery/arpsweep/arpsweep.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "services/core/nmcore.h"
#include "services/devdb/agntbook.h"
#include "translator/translator.h"
#include "ui/controls.h"

#include <fmt/format.h>

namespace norvessa::discovery::arp {
namespace {

constexpr int leastOutstanding = 60;
/// One device's 16 requests on top of these still fit the translator's table.
constexpr int mostOutstanding = 84;
constexpr size_t longestLibraryName = 19;
constexpr Millis newestLinePeriod = 250ms;

}

Settings Settings::load() {
    const IniFile ini(coreIni);
    constexpr std::string_view section = "Hub Discovery";
    const auto number = [&](std::string_view key, int fallback) {
        return std::clamp(ini.number(section, key, fallback), 0, UINT16_MAX);
    };
    tagNETADDR mask = tagNETADDR::fromIp(0xFFFFFF00);
    bNmGetSubnetMask(mask);
    outputDebugString("\nSubnetMask:" + mask.text());
    return {number("Default TimeOut", 0) != 0 ? static_cast<uint16_t>(number("Default TimeOut", 0))
                                              : uiGetDefTimeout(),
            number("Log Data", 0) != 0,
            number("Update Platform DB", 1) != 0,
            number("Show Debug Window", 1) != 0,
            std::min<Millis>(std::chrono::seconds(number("Subnet TimeOut", 60)), 60s),
            static_cast<uint16_t>(number("Device TimeOut", 10)),
            static_cast<size_t>(std::clamp(number("Max Outstanding PDUs", leastOutstanding), leastOutstanding,
                                           mostOutstanding)),
            inHome(ini.text(section, "Platform DLL", "vestrel.dll").substr(0, longestLibraryName)),
            mask};
}

PlatformAdapter::PlatformAdapter(const std::string& name)
    : library(name), setWindow(library.entry<SetArpWindowHandle>("uiSetARPWindowHandle")),
      getSubnets(library.entry<GetListFromPlatformDb>("uiGetSubnetListFromPlatformDB")),
      getRouters(library.entry<GetListFromPlatformDb>("uiGetRouterListFromPlatformDB")),
      getSegment(library.entry<GetSegmentIdForDevice>("uiGetSegmentIDForDevice")),
      add(library.entry<AddToPlatformDb>("uiAddToPlatformDB")) {}

PlatformAdapter::~PlatformAdapter() {
    if (setWindow)
        setWindow(0);
}

void Context::report(int outputs, const std::string& line) {
    if (outputs & ToList && settings.showWindow)
        newestLine_ = ui::addListItem(window, arpProgressList, line);
    if (outputs & ToLog && settings.logData && !appendFile(logFile, toTextMode(line + "\n")) &&
        !std::exchange(logLost_, true)) {
        runFails();
        printError(fmt::format("arpsweep: could not write {}\n", logFile));
    }
    if (outputs & ToTitle)
        setWindowTitle(window, line);
}

void Context::showNewestLine() {
    if (std::exchange(newestLineDue_, false))
        OURKILLTIMER(window, NewestLineTick);
    if (newestLine_ >= 0)
        ui::selectListItem(window, arpProgressList, std::exchange(newestLine_, -1));
}

void Context::showNewestLineSoon() {
    if (newestLine_ >= 0 && !newestLineDue_)
        newestLineDue_ = OURSETTIMER(window, NewestLineTick, newestLinePeriod);
}

BoxAnswer Context::vArpMessage(std::string_view message, BoxIcon icon, BoxButtons buttons) {
    showNewestLine();
    return messageBox(window, std::string(message), std::string(text::caption), icon, buttons);
}

bool Context::fail(std::string_view message) {
    runFails();
    vArpMessage(message, BoxIcon::Error);
    return false;
}

void Context::reportFailure(const std::string& line) {
    runFails();
    report(ToList | ToLog, line);
    printError("arpsweep: " + line + "\n");
}

void Context::reportNotStored(std::string_view what) {
    reportFailure(fmt::format("Could not write {}", what));
}

void Context::post(MessageId pass) const {
    if (!isMessageQueued(window, pass) && !postMessage(window, pass))
        outputDebugString("PostMessage() failed in Hub Discovery.");
}

bool Context::submit(GlobalBlock request) {
    const bool submitted = submitRequest(std::move(request));
    outstanding_ += submitted;
    return submitted;
}

}
