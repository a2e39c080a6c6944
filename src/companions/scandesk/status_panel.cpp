// Passing status lines on to the frame's controls.
#include "companions/scandesk/status_panel.h"

#include "companions/scandesk/scandesk.h"
#include "discovery/scankit/scankit.h"
#include "platform/text.h"
#include "shared/discovery_results.h"
#include "ui/controls.h"

namespace norvessa::companions {
namespace {

using namespace scankit;

constexpr int mostLines = 5000;

class StatusLine final : public WindowView {
public:
    explicit StatusLine(HWND frame) : frame_(frame) {}
    void setTitle(const std::string& title) override { ui::setItemText(frame_, ScandeskStatus, trim(title)); }
    void show(Show) override {}
    void setEnabled(bool) override {}

private:
    HWND frame_;
};

/// The list lays all of its rows out again each time a row becomes current, so a line that asks for that
/// only marks its row, and the newest marked row becomes current a few times a second.
constexpr uint16_t currentRowTimer = 1;
constexpr Millis currentRowPeriod = 250ms;

struct ListState {
    std::optional<int> dueRow;
};

LRESULT handleList(HWND frame, const std::shared_ptr<ListState>& state, const MSG& msg) {
    if (msg.message == LB_ADDSTRING)
        return ui::listCount(frame, ScandeskList) < mostLines
                   ? ui::addListItem(frame, ScandeskList, trim(fromLParam<const char>(msg.lParam)))
                   : LB_ERRSPACE;
    if (msg.message == LB_DELETESTRING) {
        ui::removeListItem(frame, ScandeskList, msg.wParam);
        if (state->dueRow && *state->dueRow >= static_cast<int>(msg.wParam))
            *state->dueRow = std::max(*state->dueRow - 1, 0);
    } else if (msg.message == LB_SETCURSEL) {
        const bool timerRuns = std::exchange(state->dueRow, static_cast<int>(msg.wParam)).has_value();
        if (!timerRuns)
            setTimer(msg.hwnd, currentRowTimer, currentRowPeriod, [frame, state, list = msg.hwnd] {
                killTimer(list, currentRowTimer);
                if (const auto row = std::exchange(state->dueRow, std::nullopt))
                    ui::selectListItem(frame, ScandeskList, *row);
            });
    }
    return 0;
}

}

StatusPanel::StatusPanel(HWND frame)
    : frame_(frame), status_(createWindow({"Static", "", nullptr, frame, true})),
      list_(createWindow(
          {"ListBox", "", std::bind_front(handleList, frame, std::make_shared<ListState>()), frame, true})) {
    setWindowView(status_, std::make_unique<StatusLine>(frame));
}

void StatusPanel::setStatus(const std::string& text) const {
    _UISHOWDISCSTATUSINSCANDESKWND(status_, list_, true, TextAsGiven, text.c_str());
}

void StatusPanel::addLine(const std::string& text) const {
    _UISHOWDISCSTATUSINSCANDESKWND(status_, list_, false, TextAsGiven, text.c_str());
}

void StatusPanel::clearList() const {
    ui::setListItems(frame_, ScandeskList, {});
}

}
