// STATMON's start and end, its main window, and the reloading of the lists.
#include "polling/statmon/statmon.h"

#include "platform/boxes.h"
#include "polling/statmon/poller.h"
#include "polling/statmon/statmon_view.h"
#include "services/devdb/unitrecs.h"
#include "translator/translator.h"
#include "ui/controls.h"

#include <fmt/format.h>

namespace norvessa::polling {
namespace {

// Keeps a minimized window and its message loop running around the poller. On a timer it compares
// the database's change time with that of its last reload and, if the database is newer, hands
// fresh lists to the poller. The menu commands write to the database only, so their effect reaches
// the poller by the same timer path. The translator gets the window's handle, so the window is
// created before it.
constexpr std::string_view mainClass = "NMS Poll Process Class";
constexpr uint16_t mainTimer = 1;

constexpr std::string_view help = R"(usage: statmon

Polls the devices of the poll list and the representative NMMs, and sends a trap when one goes down or
comes up. Settings: nmcore.ini [poller] and [ALERTHUB].
)";

// The span points into `rows`, so the vector has to outlive it. A shorter list is passed whole; a
// longer one loses its tail.
template <class Row>
std::span<const Row> firstRows(const std::vector<Row>& rows, size_t most) {
    return std::span(rows).first(std::min(rows.size(), most));
}

class Statmon {
public:
    // Runs after a failed start too. Destroying a window that still exists brings WM_DESTROY to
    // the window procedure, which uses the members, so it is done here, before they are gone.
    ~Statmon() {
        iXltrStop();
        destroyWindow(window_);
    }

    int run() {
        window_ = createWindow(
            {std::string(mainClass), "STATMON", std::bind_front(&Statmon::LNMSPOLWINDOWPROCESS, this)});
        attachStatmonView(window_, context_.settings.manualReset);
        showWindow(window_, Show::Minimized);
        if (iXltrStart({"Xltr4PolWindow", window_}) != 0)
            return fail("the SNMP translator did not start; see Protocols and Stacks in nmcore.ini");
        // The timer is set before db_ is filled, which is why the window procedure tests db_
        // before it reloads.
        if (!poller_.start() || !startMainTimer())
            return fail("its windows and timers could not be set up");
        if (!db_.emplace().ok())
            return fail("the device database cannot be opened: " + devDbErrorText());
        return runMessageLoop();
    }

private:
    static int fail(std::string_view reason) {
        printError(fmt::format("statmon: {}\n", reason));
        return 1;
    }

    // Asks the user after each failed attempt; any answer but Retry gives up, and run() then
    // returns 1.
    bool startMainTimer() {
        while (!setTimer(window_, mainTimer, context_.settings.reloadPeriod))
            if (messageBox(window_, "Too Many Clocks or timers", std::string(mainClass), BoxIcon::Warning,
                           BoxButtons::RetryCancel) != BoxAnswer::Retry)
                return false;
        return true;
    }

    void reloadIfChanged() {
        std::optional<std::vector<tagREPNMMREC>> nmms;
        std::optional<std::vector<tagPOLLLISTREC>> devices;
        // `access` lives to the end of this if statement, so the lists are read under it but
        // applied after it is gone. lastReload_ starts at 0, so the first change time above 0
        // loads them.
        if (const DevAccess access(*db_); access.ok() && lGetDevDbChangeTime(*db_) > lastReload_) {
            nmms = readRepNmmList(*db_);
            devices = readPollList(*db_);
            // Moves on only when both reads succeeded; otherwise the next timer message tries both
            // again.
            lastReload_ = nmms && devices ? lGetDevDbChangeTime(*db_) : lastReload_;
        }
        if (nmms && devices)
            poller_.applyLists(firstRows(*nmms, mostNmms), firstRows(*devices, mostPolledDevices));
        ui::setItemText(window_, summaryLabel,
                        fmt::format("Devices polled: {}\nRepresentative NMMs: {}", poller_.deviceCount(),
                                    poller_.nmmCount()));
    }

    /// STATMON's own tables follow at the next reload.
    void turnPollList(bool on) {
        DevDb db;
        if (!db.ok() || !bBeginDevDbUpdate(db))
            return context_.trace("Failed to oepn DEVDB for rep. NMM to save.\n");
        if (!bLockDevDbWrite(db))
            return context_.trace("Failed to lock DEVDB for rep. NMM to save.\n");
        const DbChange change = on ? DBCHG_POLLON : DBCHG_POLLOFF;
        const auto nmms = readRepNmmList(db).value_or(std::vector<tagREPNMMREC>());
        // Writes only the rows that are in the other state: turning on skips a row whose polling
        // is 1 and writes one whose polling is 0. A row that fails is traced, and the rest still
        // go on to the commit.
        for (const tagREPNMMREC& row : firstRows(nmms, mostNmms))
            if ((row.polling != 0) != on && !bPutRepNmm(db, 1, change, row.address))
                context_.trace("Failed to update DEVDB for rep. NMM.\n");
        const auto devices = readPollList(db).value_or(std::vector<tagPOLLLISTREC>());
        for (const tagPOLLLISTREC& row : firstRows(devices, mostPolledDevices))
            if (const tagPOLLREQ request{row.address};
                (row.polling != 0) != on && !bPutPollRequests(db, 1, change, {&request, 1}))
                context_.trace("Failed to update DEVDB for poll table.\n");
        if (!db.commit())
            context_.trace("Failed to update DEVDB for poll table.\n");
    }

    LRESULT LNMSPOLWINDOWPROCESS(const MSG& msg) {
        if (msg.message == WM_TIMER && db_) {
            reloadIfChanged();
        } else if (msg.message == WM_COMMAND && msg.wParam == ModifyPollList) {
            winExec("gridmon.exe");
        } else if (msg.message == WM_COMMAND &&
                   (msg.wParam == TurnPollListOn || msg.wParam == TurnPollListOff)) {
            turnPollList(msg.wParam == TurnPollListOn);
        } else if (msg.message == WM_QUERYOPEN) {
            messageBeep();
            // Answering 0 to WM_QUERYOPEN keeps the window minimized.
            return 0;
        } else if (msg.message == WM_DESTROY || (msg.message == WM_ENDSESSION && msg.wParam)) {
            // WM_ENDSESSION gets here only with a nonzero wParam, which means that the session is
            // really ending. postQuitMessage() then lets runMessageLoop() return.
            iXltrStop();
            destroyWindow(context_.pollWindow);
            postQuitMessage();
        }
        return defWindowProc(msg);
    }

    Context context_;
    Poller poller_{context_};
    std::optional<DevDb> db_;
    HWND window_ = 0;
    uint32_t lastReload_ = 0;
};

int statmonMain(const Launch& launch) {
    return launch.previousInstance != 0 ? 0 : Statmon().run();
}

}

Program statmonProgram() {
    return {.name = "statmon", .main = statmonMain, .help = help, .switches = noSwitches};
}

}
