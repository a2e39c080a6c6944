// What ARPSWEEP's parts share: settings, outputs, the platform adapter and the way out for requests.
#pragma once

#include "discovery/arpsweep/texts.h"
#include "platform/boxes.h"
#include "platform/memory.h"
#include "platform/programs.h"
#include "services/devdb/unitrecs.h"
#include "shared/hub_discovery.h"

namespace norvessa::discovery::arp {

inline const MessageId WM_PROCESS_ROUTERS = registerWindowMessage("WM_PROCESS_ROUTERS");
inline const MessageId WM_PROCESS_SUBNETS = registerWindowMessage("WM_PROCESS_SUBNETS");
enum TimerId : uint16_t {
    KardelWatch = 99,
    ClosingTressanWait,
    RouterTressanWait,
    SubnetTick,
    NewestLineTick
};

constexpr std::string_view logFile = "arpsweep.log";
constexpr std::string_view resultFile = "arpsweep.ini";

struct Settings {
    uint16_t routerTimeoutSeconds;
    bool logData;
    bool updatePlatform;
    bool showWindow;
    Millis subnetTimeout;
    uint16_t deviceTimeoutSeconds;
    size_t maxOutstanding;
    std::string platformLibrary;
    tagNETADDR mask;

    static Settings load();
};

struct PlatformAdapter {
    explicit PlatformAdapter(const std::string& name);
    ~PlatformAdapter();
    bool complete() const { return setWindow && getSubnets && getRouters && getSegment && add; }

    Library library;
    SetArpWindowHandle* setWindow;
    GetListFromPlatformDb* getSubnets;
    GetListFromPlatformDb* getRouters;
    GetSegmentIdForDevice* getSegment;
    AddToPlatformDb* add;
};

/// Where a line goes.
enum Output { ToList = 1, ToLog = 2, ToTitle = 4 };

class Context {
public:
    const Settings settings = Settings::load();
    const PlatformAdapter platform{settings.platformLibrary};
    DevDb db;
    HWND window = 0;
    bool boxesOn = true;

    void report(int outputs, const std::string& line);
    /// Makes the newest line of the progress list the current one, now.
    void showNewestLine();
    /// The same, on NewestLineTick: the list lays all of its rows out again each time, so a few times a
    /// second keeps its cost in step with the lines.
    void showNewestLineSoon();
    BoxAnswer vArpMessage(std::string_view text, BoxIcon icon = BoxIcon::None,
                          BoxButtons buttons = BoxButtons::Ok);
    /// Shows the error box; always false. The run ends with status 1.
    bool fail(std::string_view text);
    /// Puts the line into the list, the log and the standard error; the run goes on, and ends with status 1.
    void reportFailure(const std::string& line);
    void reportNotStored(std::string_view what);
    /// Whatever went wrong in the run has come through one of the three above, or through runFails().
    int exitStatus() const { return failed_ ? 1 : 0; }
    void runFails() { failed_ = true; }
    /// Posts a pass, unless one is queued.
    void post(MessageId pass) const;

    /// Every request counts as outstanding from here until replied().
    bool submit(GlobalBlock request);
    void replied() { outstanding_ -= outstanding_ > 0; }
    bool hasRoom() const { return outstanding_ < settings.maxOutstanding; }

private:
    bool failed_ = false;
    bool logLost_ = false; ///< Said once.
    size_t outstanding_ = 0;
    int newestLine_ = -1;
    bool newestLineDue_ = false; ///< NewestLineTick runs.
};

}
