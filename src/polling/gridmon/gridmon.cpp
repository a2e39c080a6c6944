// GRIDMON: reads both lists, follows the check boxes, and saves the changed rows.
#include "polling/gridmon/gridmon.h"

#include "platform/boxes.h"
#include "polling/gridmon/gridmon_view.h"
#include "services/devdb/unitrecs.h"
#include "shared/messages.h"
#include "ui/grid.h"

namespace norvessa::polling {
namespace {

// Reads the representative NMMs and the poll list into one vector of rows, shows them in a grid
// with check boxes, and writes back the rows that were toggled. The grid's rows and `rows_` keep
// the same order, which is how an event finds its entry. Changes stay in memory until Save stores
// them through one database object and commits. A frame window without a view owns the dialog, and
// destroying the frame is what ends the message loop.
constexpr size_t mostRowsOfAList = 256;
constexpr int columnMargin = 3;

constexpr std::string_view help = R"(usage: gridmon

Shows the representative NMMs and the poll list, with a check box for polling each.
)";

struct tagPOLLENTRY {
    tagNETADDR address;
    bool representative;
    bool polling;
    bool modified = false;
};

// Nothing means that the database could not be read, while an empty vector means that both lists
// were read and hold no entries.
std::optional<std::vector<tagPOLLENTRY>> readRows() {
    const DevDb db(DevDb::Read);
    const auto nmms = readRepNmmList(db);
    const auto devices = readPollList(db);
    if (!db.ok() || !nmms || !devices)
        return std::nullopt;
    std::vector<tagPOLLENTRY> rows;
    const auto append = [&](const auto& list, bool representative) {
        // The limit applies to each list by itself, so there can be up to 512 rows.
        for (size_t i = 0; i < std::min(list.size(), mostRowsOfAList); ++i)
            rows.push_back({list[i].address, representative, list[i].polling != 0});
    };
    append(*nmms, true);
    append(*devices, false);
    return rows;
}

// The two kinds of row are kept by different calls. A device's request carries just its address,
// as the change code says whether polling goes on or off.
bool store(HDEVDB db, const tagPOLLENTRY& row) {
    const DbChange change = row.polling ? DBCHG_POLLON : DBCHG_POLLOFF;
    const tagPOLLREQ request{row.address};
    return row.representative ? bPutRepNmm(db, 1, change, row.address)
                              : bPutPollRequests(db, 1, change, {&request, 1});
}

// The dialog's procedure is bound to this object, so the object has to stay in place while the
// dialog exists. `run` returns after the loop has ended.
class Gridmon {
public:
    explicit Gridmon(std::vector<tagPOLLENTRY> rows) : rows_(std::move(rows)) {}

    int run() {
        frame_ = createWindow({"GridMon", "GridMon", frameProcedure});
        dialog_ = createWindow(
            {"PollListDialog", "Poll List", std::bind_front(&Gridmon::dialogProcedure, this), frame_});
        // The order matters: the grid exists once the view is attached, shrinking measures the
        // filled grid, and showing comes last so that the dialog appears at its final size.
        attachPollListView(dialog_);
        fillGrid(*ui::gridOf(dialog_, PollGrid));
        shrinkPollListView(dialog_);
        showWindow(dialog_);
        return runMessageLoop();
    }

private:
    static LRESULT frameProcedure(const MSG& msg) {
        if (msg.message == WM_QNDX_SYSTEM_SHUTDOWN || (msg.message == WM_ENDSESSION && msg.wParam))
            return destroyWindow(msg.hwnd);
        // Destroying the frame takes the owned dialog with it before this message arrives, so the
        // loop ends with both gone.
        if (msg.message == WM_DESTROY)
            postQuitMessage();
        return msg.message == WM_QUERYOPEN ? 0 : defWindowProc(msg);
    }

    void fillGrid(ui::Grid& grid) const {
        const std::vector<ui::Grid::Column> columns{
            {"Net Address"}, {"Type"}, {"Polling & Trap", ui::Grid::Style::CheckBox}};
        std::vector<ui::Grid::Row> cells;
        for (const tagPOLLENTRY& row : rows_)
            cells.push_back(
                {{"", row.address.text(), row.representative ? "Topology" : "Device"}, row.polling});
        grid.showTitles(true, false);
        grid.setColumns(columns);
        grid.setRows(std::move(cells));
        for (int column = 1; column <= std::ssize(columns); ++column)
            grid.fitColumn(column, columnMargin);
    }

    void toggle(ui::GridEvent event) {
        if (event.kind == ui::GridEvent::Toggled && event.row >= 1 && event.row <= std::ssize(rows_)) {
            // Grid rows count from 1, so an event for row 1 changes `rows_[0]`.
            rows_[event.row - 1].polling = event.checked;
            // A box that is switched back still counts as modified, and its row is stored again.
            rows_[event.row - 1].modified = true;
        }
    }

    // Storing stops at the first row that fails, and then nothing is committed. The modified marks
    // are left as they are, so another Save repeats the earlier rows too.
    bool save() const {
        DevDb db(DevDb::Update);
        return db.ok() &&
               std::ranges::all_of(
                   rows_, [&](const tagPOLLENTRY& row) { return !row.modified || store(db, row); }) &&
               db.commit();
    }

    LRESULT dialogProcedure(const MSG& msg) {
        if (msg.message == ui::WM_GRID_EVENT)
            toggle(ui::GridEvent::from(msg.lParam));
        else if (msg.message == WM_CLOSE || (msg.message == WM_COMMAND && msg.wParam == CloseButton))
            postMessage(frame_, WM_CLOSE);
        else if (msg.message == WM_COMMAND && msg.wParam == SaveButton && !save())
            messageBox(dialog_, "The poll list could not be saved: " + devDbErrorText(), "Poll List",
                       BoxIcon::Error);
        return defWindowProc(msg);
    }

    std::vector<tagPOLLENTRY> rows_;
    HWND frame_ = 0;
    HWND dialog_ = 0;
};

int gridmonMain(const Launch& launch) {
    if (launch.previousInstance != 0)
        return 0;
    auto rows = readRows();
    if (!rows || rows->empty()) {
        printError(rows ? "gridmon: the poll lists are empty\n"
                        : "gridmon: device database: " + devDbErrorText() + "\n");
        return rows ? 0 : 1;
    }
    return Gridmon(std::move(*rows)).run();
}

}

Program gridmonProgram() {
    return {.name = "gridmon", .main = gridmonMain, .help = help, .switches = noSwitches};
}

}
