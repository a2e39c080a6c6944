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

LRESULT handleList(HWND frame, const MSG& msg) {
    if (msg.message == LB_ADDSTRING)
        return ui::listCount(frame, ScandeskList) < mostLines
                   ? ui::addListItem(frame, ScandeskList, trim(fromLParam<const char>(msg.lParam)))
                   : LB_ERRSPACE;
    if (msg.message == LB_DELETESTRING)
        ui::removeListItem(frame, ScandeskList, msg.wParam);
    else if (msg.message == LB_SETCURSEL)
        ui::selectListItem(frame, ScandeskList, msg.wParam);
    return 0;
}

}

StatusPanel::StatusPanel(HWND frame)
    : frame_(frame), status_(createWindow({"Static", "", nullptr, frame, true})),
      list_(createWindow({"ListBox", "", std::bind_front(handleList, frame), frame, true})) {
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
