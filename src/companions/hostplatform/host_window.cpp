// The host platform's window: its objects, and the menus that start the suite's programs.
#include "companions/hostplatform/host_platform.h"
#include "companions/hostplatform/host_view.h"
#include "companions/hostplatform/objects.h"
#include "platform/boxes.h"
#include "platform/desktop.h"
#include "platform/memory.h"
#include "platform/text.h"
#include "shared/messages.h"
#include "ui/controls.h"
#include "ui/form.h"
#include "ui/grid.h"
#include "ui/menu.h"

#include <fmt/format.h>

namespace norvessa::companions {
namespace {

constexpr std::string_view title = "Norvessa";
/// HOSTLINK signals after every few objects, and each refresh reads them all.
constexpr Millis refreshDelay = 500ms;
constexpr uint16_t refreshTimer = 1;

enum class Takes { Nothing, Object, Representative };
struct Tool {
    std::string_view menu;
    std::string_view text;
    std::string_view command;
    Takes takes = Takes::Nothing;
};
constexpr Tool tools[] = {
    {"&View", "Flat Network &Map", "segmap", Takes::Representative},
    {"&View", "&Echo Test", "nodediag /EchoTest", Takes::Object},
    {"&View", "&Profile", "nodediag /ShowProfile", Takes::Object},
    {"&View", "&Nodes", "nodediag /ShowNode", Takes::Object},
    {"&View", "&Ring Profile", "nodediag /RingProfile", Takes::Object},
    {"&View", "&Isolating Diagnostics", "nodediag /IsoDiagnostic", Takes::Object},
    {"&View", "Non-Isolating &Diagnostics", "nodediag /NonIsoDiagnostic", Takes::Object},
    {"&Discover", "&Hubs from Routers (ARPSWEEP)", "arpsweep"},
    {"&Discover", "&Stations behind Hubs (NODESCAN)", "nodescan"},
    {"&Discover", "&NetWare Devices (SCANDESK)", "scandesk"},
    {"&Programs", "Database &Synchroniser (HOSTLINK)", "hostlink"},
    {"&Programs", "Status &Poller (STATMON)", "statmon"},
    {"&Programs", "Poll &List (GRIDMON)", "gridmon"},
    {"&Programs", "&Boot Server (NETBOOTD)", "netbootd"},
    {"&Programs", "Boot &Configuration (Marquell)", "marquell"},
    {"&Programs", "&Topology Client (MAPFEED)", "mapfeed"},
    {"&Programs", "P&opup Server (PANELD)", "paneld"},
    {"&Programs", "Spreads&heet Server (SHEETD)", "sheetd"},
};

std::vector<ui::MenuItem> menuItems() {
    std::vector<ui::MenuItem> items{
        {0, 0, "&Object"}, {1, HostAdd, "&Add..."}, {1, HostRemove, "&Remove"}, {1}, {1, HostExit, "E&xit"}};
    for (uint16_t i = 0; i < std::size(tools); ++i) {
        if (i == 0 || tools[i].menu != tools[i - 1].menu)
            items.push_back({0, 0, tools[i].menu});
        items.push_back({1, static_cast<uint16_t>(HostFirstTool + i), tools[i].text});
    }
    return items;
}

class HostWindow {
public:
    int run() {
        window_ = createWindow({std::string(hostPlatformClass), std::string(title),
                                std::bind_front(&HostWindow::procedure, this)});
        attachHostView(window_);
        ui::setMenu(window_, menuItems());
        std::vector<ui::Grid::Column> columns;
        for (const std::string& name : objectColumns)
            columns.push_back({name});
        grid().setColumns(columns);
        grid().showTitles(true, false);
        grid().setSelectionMode(ui::Grid::Selection::OneRow);
        if (!refresh()) {
            messageBox(0, "host database: " + HostDb().errorText(), std::string(title), BoxIcon::Error);
            return 1;
        }
        showWindow(window_);
        return runMessageLoop();
    }

private:
    ui::Grid& grid() const { return *ui::gridOf(window_, HostObjectGrid); }
    void say(std::string_view text) const { ui::setItemText(window_, HostStatusLine, text); }
    void complain(std::string text) const {
        messageBox(window_, std::move(text), std::string(title), BoxIcon::Warning);
    }

    tagNETADDR selected() const {
        const auto rows = grid().selectedRows();
        return rows.empty() ? tagNETADDR{} : objects_.at(rows.front() - 1).address;
    }

    bool refresh() {
        const tagNETADDR before = selected();
        const auto objects = listHostObjects();
        if (objects && (objects->size() != objects_.size() || objects->empty()))
            say(fmt::format("{} objects", objects->size()));
        objects_ = objects.value_or(objects_);
        std::vector<ui::Grid::Row> rows;
        for (const tagHXOBJECTREC& object : objects_) {
            rows.push_back({objectCells(object)});
            rows.back().cells.insert(rows.back().cells.begin(), "");
        }
        grid().setRows(std::move(rows));
        for (int column = 1; column <= std::ssize(objectColumns); ++column)
            grid().fitColumn(column, 3);
        grid().selectRow(1 + static_cast<int>(std::ranges::find(objects_, before, &tagHXOBJECTREC::address) -
                                              objects_.begin()));
        return objects.has_value();
    }

    void add() const {
        const ui::FormField fields[] = {{HostAddressField, "&Address:"},
                                        {HostTypeField, "&Type:", "BOX", longestClass},
                                        {HostNameField, "&Name:", "", longestName}};
        ui::runForm(window_, "Add Object", fields, [](HWND form) {
            const std::string problem =
                addObject(ui::itemText(form, HostAddressField), ui::itemText(form, HostTypeField),
                          ui::itemText(form, HostNameField));
            return problem.empty() ? problem : "Not added: " + problem + ".";
        });
    }

    void remove() const {
        const tagNETADDR address = selected();
        if (address.empty())
            return complain("Select an object first.");
        if (messageBox(window_, "Remove " + address.text() + "?", std::string(title), BoxIcon::Question,
                       BoxButtons::YesNo) != BoxAnswer::Yes)
            return;
        if (const std::string problem = removeHostObject(address); !problem.empty())
            complain("Not removed: " + problem + ".");
    }

    void start(const Tool& tool) const {
        std::vector<std::string> words = splitWords(tool.command);
        const std::string name = toUpper(words.front());
        if (tool.takes != Takes::Nothing && selected().empty())
            return complain("Select an object first.");
        if (tool.takes == Takes::Nothing && findTask(words.front()) != 0)
            return say(name + " is already running");
        if (tool.takes != Takes::Nothing) {
            const tagNETADDR nmm =
                tool.takes == Takes::Representative ? representativeOf(selected()) : tagNETADDR{};
            words.push_back("-n" + (nmm.empty() ? selected() : nmm).text());
        }
        if (!started(startProgram(words)))
            return complain(name + " could not be started.");
        say(name + (findTask(words.front()) != 0 ? " started" : " had nothing to do and has ended"));
    }

    void command(uint16_t id) {
        if (id == HostAdd)
            add();
        else if (id == HostRemove)
            remove();
        else if (id == HostExit)
            close();
        else if (id >= HostFirstTool && id < HostFirstTool + std::size(tools))
            start(tools[id - HostFirstTool]);
    }

    /// The window that stands for the suite goes only with it, once every program agrees.
    void close() const {
        if (window_ == suiteWindow())
            requestSystemEnd();
        else
            destroyWindow(window_);
    }

    LRESULT procedure(const MSG& msg) {
        if (msg.message == WM_CLOSE) {
            close();
            return 0;
        }
        if (msg.message == WM_COMMAND) {
            command(msg.wParam);
        } else if (msg.message == HX_DB_CHANGED || msg.message == WM_TIMER) {
            killTimer(window_, refreshTimer);
            refreshDue_ = false;
            refresh();
        } else if (msg.message == recordsChanged_ && !refreshDue_) {
            refreshDue_ = setTimer(window_, refreshTimer, refreshDelay) != 0;
        } else if (msg.message == representativeAdded_) {
            const GlobalBlock block(lowWord(msg.lParam));
            say(readBlock<tagNETADDR>(block.handle()).value_or(tagNETADDR{}).text() +
                " represents its flat network");
        } else if (msg.message == WM_QNDX_SYSTEM_SHUTDOWN && window_ != suiteWindow()) {
            destroyWindow(window_);
        } else if (msg.message == WM_ENDSESSION && msg.wParam != 0) {
            // The suite window stays while the programs close, as a map asked then may still keep the suite.
            destroyWindow(window_);
        } else if (msg.message == WM_DESTROY) {
            postQuitMessage();
        }
        return defWindowProc(msg);
    }

    const MessageId recordsChanged_ = registerWindowMessage(hostRecordsChangedEvent);
    const MessageId representativeAdded_ = registerWindowMessage(representativeAddedEvent);
    HWND window_ = 0;
    bool refreshDue_ = false;
    std::vector<tagHXOBJECTREC> objects_;
};

int hostWindowMain(const Launch& launch) {
    if (launch.previousInstance == 0)
        return HostWindow().run();
    ui::raiseWindow(findWindowByClass(hostPlatformClass));
    return 0;
}

}

Program hostWindowProgram() {
    return {"norvessa", hostWindowMain};
}

}
