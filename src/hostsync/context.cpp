// Settings, the log, messages, the hand-over and database access.
#include "hostsync/context.h"

#include "hostsync/hostlink.h"
#include "hostsync/views.h"
#include "platform/boxes.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "services/devdb/deltalog.h"
#include "translator/translator.h"
#include "ui/controls.h"

#include <fmt/format.h>

namespace norvessa::hostsync {
namespace {

constexpr std::string_view logFile = "hostlink.log";
constexpr size_t longestLogText = 254;
constexpr HINSTANCE insufficientMemory = 8;
constexpr int mostConventionalKilobytes = 640;
/// More would only be refused by the translator, and count as devices that did not answer.
constexpr int mostOutstanding = 100;

}

Settings Settings::load() {
    const IniFile ini(coreIni);
    const auto number = [&](std::string_view key, int fallback) {
        return ini.number("OV HX", key, fallback);
    };
    const auto positive = [&](std::string_view key, int fallback) {
        return number(key, 0) > 0 ? number(key, 0) : fallback;
    };
    const std::string path = IniFile("DATABASE.INI").text("TAFLOG", "PATH");
    return {std::chrono::seconds(positive("Poll Interval", 30)),
            std::chrono::seconds(positive("Background Interval", 60)),
            static_cast<size_t>(std::clamp(number("MaxOutstandingPDUs", 50), 1, mostOutstanding)),
            static_cast<size_t>(std::min(positive("Agent Retries", 2), UINT8_MAX)),
            number("HOSTLINK Log", 0) == 1,
            std::clamp(number("Conventional Memory", 0), 0, mostConventionalKilobytes),
            !path.empty() && std::isalpha(static_cast<unsigned char>(path[0])) ? path.substr(0, 1) + ":\\"
                                                                               : std::string(homeDrive),
            IniFile("did.ini").text("M900", "M9BasicList", "NO")};
}

bool Context::isEnabled(const tagNETADDR& address) const {
    return stacks & (address.family == FamilyIp ? StackIp : address.family == FamilyIpx ? StackIpx : 0);
}

void Context::startLog() const {
    if (settings.log && !replaceFile(logFile, ""))
        loseLog();
}

void Context::loseLog() const {
    if (!std::exchange(logLost_, true))
        printError(fmt::format("hostlink: cannot write {}\n", logFile));
}

void Context::log(std::string_view line) const {
    if (!settings.log)
        return;
    const std::string time = formatTime("%H:%M:%S");
    if (!appendFile(logFile, toTextMode(time + std::string(line.size() > longestLogText ? time : line))))
        loseLog();
}

void Context::showError(Text id, std::string_view value) {
    messageBox(window, loadText(id, value), loadText(Text::Caption), BoxIcon::Error);
}

void Context::postText(Text id, std::string_view value) const {
    postBlock(window, WM_DISPLAY_MESSAGE, static_cast<WPARAM>(Text::Caption),
              GlobalBlock::copyOf(ByteWriter().terminatedText(loadText(id, value)).data()).release());
}

void Context::showStatus(Text id) const {
    ui::setItemText(statusWindow, statusLabel, loadText(id));
    showWindow(statusWindow);
}

void Context::requestPass() const {
    if (!isMessageQueued(window, WM_PROCESS_DP_BUFFERS))
        postMessage(window, WM_PROCESS_DP_BUFFERS);
}

void Context::closeAfterFailure() {
    exitStatus = 1;
    postMessage(window, WM_CLOSE);
}

bool Context::handOver() {
    hideStatus();
    if (std::exchange(watchdogStarted_, true))
        return exitStatus == 0;
    const HINSTANCE result = winExec(fmt::format("watchdog ovhx {0} {0} {0}", window));
    if (started(result))
        return true;
    exitStatus = 1;
    showError(result == OutOfMemory || result == insufficientMemory ? Text::StartWithoutMemory
              : result == FileNotFound || result == PathNotFound    ? Text::StartNotFound
                                                                    : Text::StartFailed,
              std::to_string(result));
    closeAfterFailure();
    return false;
}

/// Ticks go on while the box is open, and must not pile more boxes on it.
void Context::reportAccessFailure(Text id) {
    if (std::exchange(reportingAccessFailure_, true))
        return;
    std::error_code error;
    const bool full = std::filesystem::space(hostPath(settings.databaseDrive), error).available == 0;
    showError(full ? Text::NoDiskSpace : id);
    reportingAccessFailure_ = false;
}

bool Context::withAccess(Flow flow, const std::function<void()>& work) {
    const bool suiteHeld = bBeginDevAccess(db) && bLockDevDbWrite(db) && bOpenDeltaLog(db);
    const bool hostHeld = suiteHeld && host.bLockHostDb();
    if (hostHeld)
        work();
    // Closing the log drops the changes that were read, for good once the suite's side is stored.
    const auto storeSuite = [&] {
        vCloseDeltaLog(db);
        return vEndDevAccess(db) && suiteHeld;
    };
    const auto storeHost = [&] { return host.vUnlockHostDb() && hostHeld; };
    bool suiteStored = false, hostStored = false;
    if (flow == Flow::ToPlatform) {
        hostStored = storeHost();
        if (hostStored)
            suiteStored = storeSuite();
        else
            vAbandonDevAccess(db);
    } else {
        suiteStored = storeSuite();
        if (suiteStored)
            hostStored = storeHost();
        else
            host.vAbandonHostDb();
    }
    const bool hostFailedFirst = flow == Flow::ToPlatform && suiteHeld && !hostStored;
    if (!suiteStored || !hostStored)
        reportAccessFailure(hostFailedFirst || suiteStored ? Text::HostDatabaseFailed : Text::DatabaseFailed);
    return suiteStored && hostStored;
}

}
