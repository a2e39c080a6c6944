// SCANDESK's window procedure and its callback for the discovery servers.
#include "companions/scandesk/scandesk.h"

#include "companions/scandesk/job.h"
#include "companions/scandesk/scandesk_view.h"
#include "companions/scandesk/status_panel.h"
#include "companions/scandesk/storing.h"
#include "discovery/scankit/string_table.h"
#include "platform/text.h"
#include "services/devdb/unitgate.h"
#include "shared/discovery_results.h"
#include "shared/messages.h"
#include "ui/controls.h"

#include <fmt/format.h>
#include <set>

namespace norvessa::companions {
namespace {

using namespace scankit;

constexpr std::string_view help = R"(usage: scandesk

The discovery client. Start runs BINDSCAN over the NetWare network that netware.txt describes, and stores what
it finds in the device database. Settings: DISCOVER.INI and ipxscan.ini.
)";

constexpr std::string_view windowClassName = "ScanDesk";
/// Sent. lParam: the Records that were stored.
constexpr MessageId storedMessage = WM_USER + 100;
/// Posted. wParam: the server's task.
constexpr MessageId runEndedMessage = WM_USER + 101;
/// Sent when records could not be stored. wParam: the server's task.
constexpr MessageId refusedMessage = WM_USER + 102;
constexpr uint16_t watchTimer = 1;
constexpr Millis watchPeriod = 1s;
/// A busy database is tried again this often before the job is given up.
constexpr int mostRefusals = 5;

using Records = std::vector<tagDISCDEVICE>;

/// Stores on the server's behalf: a wait for the database inside a sent message would freeze the window.
int32_t discoveryCallback(uint16_t code, uint16_t count, HGLOBAL block, HINSTANCE, TaskId task, HWND,
                          uint16_t, uint16_t* accepted) {
    const HWND client = findWindowByClass(windowClassName);
    if (code == CallbackEnd) {
        postMessage(client, runEndedMessage, task);
        return 0;
    }
    Records records = recordsIn<tagDISCDEVICE>(block, count).value_or(Records());
    std::erase_if(records, [](const tagDISCDEVICE& record) { return record.address.empty(); });
    if (!storeDevices(records)) {
        sendMessage(client, refusedMessage, task);
        return restRefused;
    }
    sendMessage(client, storedMessage, 0, toLParam(&records));
    *accepted = count;
    return 0;
}

std::string listLine(const tagDISCDEVICE& record) {
    return fmt::format("{}  {:<25}  {}", record.address.text(), escapeForLog(record.name.view()),
                       record.deviceType.empty() ? "(answering node)"
                                                 : escapeForLog(record.deviceType.view()));
}

class Scandesk {
public:
    ~Scandesk() { destroyWindow(window_); }

    int run(Show show) {
        attachScandeskView(window_);
        panel_.setStatus("Press Start to look for IPX devices.");
        showWindow(window_, show);
        return runMessageLoop();
    }

private:
    void start() {
        panel_.clearList();
        listed_.clear();
        refusals_ = 0;
        ui::enableItem(window_, ScandeskStart, false);
        setTimer(window_, watchTimer, watchPeriod);
        goOn(job_.emplace(window_).start());
    }

    void goOn(const std::string& problem) {
        if (problem.empty())
            panel_.setStatus(fmt::format("Discovering... {} found.", listed_.size()));
        else
            finish(problem);
    }

    void finish(const std::string& status) {
        job_.reset();
        killTimer(window_, watchTimer);
        ui::enableItem(window_, ScandeskStart, true);
        panel_.setStatus(status);
    }

    void onRunEnded() {
        if (job_->needsSecondRun())
            goOn(job_->startSecondRun());
        else if (listed_.empty())
            finish("Nothing was found: no server of the input file answered, or none knows a device.");
        else
            finish(fmt::format("{}: {} found.", loadString(StatusIpxCompleted), listed_.size()));
    }

    void onRefused() {
        if (++refusals_ == mostRefusals)
            finish("The device database cannot be written: " + devDbErrorText());
    }

    void onStored(const Records& records) {
        refusals_ = 0;
        for (const tagDISCDEVICE& record : records)
            if (listed_.insert(record.address).second)
                list(record);
        if (job_)
            goOn("");
    }

    void list(const tagDISCDEVICE& record) {
        panel_.addLine(listLine(record));
        if (job_)
            job_->note(record);
    }

    LRESULT handle(const MSG& msg) {
        if (msg.message == WM_QNDX_GET_CALLBACK)
            return reinterpret_cast<LRESULT>(DiscoveryCallback(discoveryCallback));

        if (msg.message == WM_COMMAND && msg.wParam == ScandeskStart && !job_)
            start();
        else if (msg.message == storedMessage)
            onStored(*fromLParam<const Records>(msg.lParam));
        else if (msg.message == refusedMessage && job_ && job_->isServer(msg.wParam))
            onRefused();
        else if (msg.message == runEndedMessage && job_ && job_->isServer(msg.wParam))
            onRunEnded();
        else if (msg.message == WM_TIMER && job_ && !job_->serverRunning() &&
                 !isMessageQueued(window_, runEndedMessage))
            finish("BINDSCAN ended before its run was complete.");
        else if (msg.message == WM_QNDX_SYSTEM_SHUTDOWN || (msg.message == WM_ENDSESSION && msg.wParam))
            destroyWindow(window_);
        else if (msg.message == WM_DESTROY)
            postQuitMessage();
        return defWindowProc(msg);
    }

    std::optional<DiscoveryJob> job_;
    std::set<tagNETADDR> listed_;
    int refusals_ = 0;
    const HWND window_ = createWindow({std::string(windowClassName), std::string(loadString(TitleClient)),
                                       std::bind_front(&Scandesk::handle, this)});
    StatusPanel panel_{window_};
};

int scandeskMain(const Launch& launch) {
    if (launch.previousInstance == 0)
        return Scandesk().run(launch.show);
    ui::raiseWindow(findWindowByClass(windowClassName));
    return 0;
}

}

Program scandeskProgram() {
    return {.name = "scandesk", .main = scandeskMain, .help = help, .switches = noSwitches};
}

}
