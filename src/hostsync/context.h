// What HOSTLINK's parts share: settings, the log, the databases, and the operator's windows.
#pragma once

#include "hostsync/texts.h"
#include "services/devdb/unitrecs.h"
#include "services/hostrecs/hostrecs.h"

namespace norvessa::hostsync {

struct Settings {
    Millis pollInterval;
    Millis backgroundInterval;
    size_t maxOutstanding;
    size_t agentRetries;
    bool log;
    int conventionalKilobytes;
    std::string databaseDrive; ///< A suite path.
    std::string m9BasicList;

    static Settings load();
};

/// Where a flow's changes go.
enum class Flow { ToSuite, ToPlatform };

class Context {
public:
    const Settings settings = Settings::load();
    HWND window = 0;
    HWND statusWindow = 0;
    DevDb db;
    HostDb host;
    tagNETADDR mask;
    uint16_t stacks = 0;
    bool tablesReady = false;
    bool background = false;
    bool dialogClosed = false;
    int exitStatus = 0;

    bool isEnabled(const tagNETADDR& address) const;
    void startLog() const;
    void log(std::string_view line) const;
    /// A line of the log was refused: the run fails, whatever else it did.
    bool logLost() const { return logLost_; }

    void showError(Text id, std::string_view value = "");
    /// Shows the text later, outside the pass that found it.
    void postText(Text id, std::string_view value) const;
    void showStatus(Text id) const;
    void hideStatus() const { showWindow(statusWindow, Show::Hidden); }
    /// Asks for a pass over the work lists, unless one is queued.
    void requestPass() const;
    /// Starts the watchdog, once. When that fails it says so and closes the program.
    bool handOver();
    void closeAfterFailure();

    /// Runs `work` with both databases and the change log held. The side that `flow` carries changes to is
    /// stored first, and the side they came from only when that succeeded, so that a change that did not
    /// get across is read again by the next pass. Says so when they cannot be had, or when what was written
    /// cannot be stored. `work` must not wait.
    bool withAccess(Flow flow, const std::function<void()>& work);

private:
    void loseLog() const;
    mutable bool logLost_ = false;
    void reportAccessFailure(Text id);

    bool watchdogStarted_ = false;
    bool reportingAccessFailure_ = false;
};

}
