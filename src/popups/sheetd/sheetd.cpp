// SHEETD's hidden window and its table of slots.
#include "popups/sheetd/sheetd.h"

#include "popups/sheetd/sheet_popup.h"
#include "shared/messages.h"

#include <algorithm>
#include <array>
#include <utility>

namespace norvessa::sheetd {
namespace {

class Server {
public:
    int run() {
        window_ = createWindow(
            {"SHEETD", std::string(sheetServerTitle), [this](const MSG& msg) { return handle(msg); }});
        const int status = window_ != 0 ? runMessageLoop() : 1;
        destroyWindow(window_);
        return status;
    }

private:
    LRESULT handle(const MSG& msg) {
        if (msg.message == WM_SSPP_SERVICE)
            return msg.lParam != 0 ? serve(*fromLParam<tagSHEETREQUEST>(msg.lParam)) : 0;
        if (msg.message == WM_QNDX_SYSTEM_SHUTDOWN || msg.message == WM_QUERYENDSESSION) {
            destroyWindow(window_);
            return 1;
        }
        if (msg.message == WM_DESTROY)
            cleanUp();
        return msg.message == WM_QUERYOPEN ? 0 : defWindowProc(msg);
    }

    int create(tagSHEETREQUEST& request) {
        const auto slot = std::ranges::find(slots_, nullptr);
        if (slot == slots_.end() || !(*slot = SheetPopup::open(request)))
            return 0;
        return request.slot = static_cast<int16_t>(slot - slots_.begin() + 1);
    }

    int serve(tagSHEETREQUEST& request) {
        if (request.kind == SheetCreate)
            return create(request);
        if (request.slot < 1 || request.slot > std::ssize(slots_) || !slots_[request.slot - 1])
            return 0;
        std::shared_ptr<SheetPopup>& popup = slots_[request.slot - 1];
        if (request.kind == SheetDestroy)
            destroyWindow(popup->window());
        if (request.kind == SheetDestroy || request.kind == SheetFreeSlot)
            popup.reset();
        else if (!popup->serve(request))
            return 0;
        return request.slot;
    }

    void cleanUp() {
        for (const auto& popup : std::exchange(slots_, {}))
            if (popup)
                destroyWindow(popup->window());
        postQuitMessage();
    }

    HWND window_ = 0;
    std::array<std::shared_ptr<SheetPopup>, 128> slots_;
};

}

Program sheetdProgram() {
    return {"sheetd", [](const Launch& launch) { return launch.previousInstance != 0 ? 0 : Server().run(); },
            "usage: sheetd\nShows tables in popups for other programs. It has no window of its own.\n", false,
            noSwitches};
}

}
