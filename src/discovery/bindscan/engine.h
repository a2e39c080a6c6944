// The discovery engine: one run, driven by the timers of a hidden window.
#pragma once

#include "discovery/bindscan/bindery_phase.h"
#include "discovery/bindscan/config_phase.h"

namespace norvessa::bindscan {

/// The text of an error box; nothing on success.
using Failure = std::optional<std::string_view>;

class CDiscBindScan {
public:
    /// `completed` is called after the client has been told that the run is over.
    explicit CDiscBindScan(std::function<void()> completed) : completed_(std::move(completed)) {}
    ~CDiscBindScan() { stop(); }

    [[nodiscard]] Failure Init(HWND frame, HWND client, uint16_t identifier);
    [[nodiscard]] Failure Start(const std::string& inputFile);
    /// Safe from inside the client's callback: the memory goes only with the object.
    void stop();
    /// The device log refused a line: the run lost what it found.
    bool logRefused() const { return run_.log.refused(); }

private:
    LRESULT handle(const MSG& msg);
    void tick();

    std::function<void()> completed_;
    std::string discoverIni_;
    Run run_;
    std::optional<BinderyPhase> bindery_;
    std::optional<ConfigPhase> config_;
    HWND window_ = 0;
    bool working_ = false; ///< A callback that waits lets timer messages in again.
};

}
