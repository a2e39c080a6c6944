// Setting a run up, and the work of each tick.
#include "discovery/bindscan/engine.h"

#include "discovery/scankit/scankit.h"
#include "services/core/nmcore.h"

namespace norvessa::bindscan {
namespace {

constexpr uint16_t scanTimer = 1112;

}

Failure CDiscBindScan::Init(HWND frame, HWND client, uint16_t identifier) {
    char path[scankit::longestPath + 1];
    if (!scankit::IGETDISCOVERINIFILE(path, sizeof path))
        return texts::pathTooLong;
    discoverIni_ = path;
    run_.settings = Settings::read(discoverIni_);
    run_.log.open(run_.settings.logFile);
    if (!run_.network.complaint.empty())
        printError("bindscan: " + run_.network.complaint + "\n");

    window_ = createWindow(
        {"", std::string(texts::serverTitle), std::bind_front(&CDiscBindScan::handle, this), frame});
    if (window_ == 0)
        return texts::noWindow;
    Delivery::Sender sender{.instance = currentTask(), .identifier = identifier};
    scankit::UIGETTASKANDWINDOWFORINSTANCE(sender.instance, &sender.task, &sender.window);
    if (sender.task == 0 || sender.window == 0)
        return texts::apiFailed;
    run_.delivery.connect(client, sender);
    return std::nullopt;
}

Failure CDiscBindScan::Start(const std::string& inputFile) {
    auto input = Input::read(inputFile, discoverIni_, run_.settings);
    if (!input)
        return texts::noMemory;
    if (input->objectTypes.empty() && input->topology == 0)
        return texts::usage;
    run_.input = std::move(*input);
    for (const tagNETADDR& segment : run_.input.segments)
        run_.inputNetworks.insert(segment.network);
    bindery_.emplace(run_);
    config_.emplace(run_, window_);
    if (!OURSETTIMER(window_, scanTimer, run_.settings.scanPeriod))
        return texts::noTimer;
    run_.log.plain(texts::startTime);
    return std::nullopt;
}

void CDiscBindScan::stop() {
    run_.delivery.disconnect();
    destroyWindow(std::exchange(window_, 0));
}

LRESULT CDiscBindScan::handle(const MSG& msg) {
    if (msg.message == WM_CLOSE) {
        OURKILLTIMER(window_, scanTimer);
        return 0;
    }
    if (msg.message == WM_TIMER && config_ && !std::exchange(working_, true)) {
        if (msg.wParam == scanTimer)
            tick();
        else if (msg.wParam == ConfigPhase::resultTimer)
            config_->collect();
        working_ = false;
    }
    return defWindowProc(msg);
}

void CDiscBindScan::tick() {
    run_.delivery.deliverQueued();
    const size_t queued = run_.delivery.queuedBlocks();
    if (window_ == 0 || queued >= run_.settings.recordsPerCycle)
        return;
    if (!bindery_->finished())
        return bindery_->step();
    if (config_->step() || queued > 0)
        return;
    run_.log.plain(texts::endTime);
    OURKILLTIMER(window_, scanTimer);
    run_.delivery.reportEnd();
    completed_();
}

}
