// A sheet in its borderless window.
#pragma once

#include "popups/sheetd/sheet.h"

namespace norvessa::sheetd {

class SheetPopup {
public:
    /// The window shares the popup, so it works on after its slot has been freed. Null on failure.
    static std::shared_ptr<SheetPopup> open(const tagSHEETREQUEST& request);

    explicit SheetPopup(const tagSHEETREQUEST& request) : sheet_(request), owner_(request.owner) {}

    HWND window() const { return window_; }
    /// Any request but those that create a popup or free its slot. False when it is refused or fails.
    bool serve(tagSHEETREQUEST& request);

private:
    LRESULT handle(const MSG& msg);
    void handleEvent(const ui::GridEvent& event);
    /// The grid, with the sheet's latest changes.
    ui::Grid& grid();
    void changed();
    void fitColumns(ui::Grid& grid) const;
    /// No more than a request can report.
    std::vector<int> firstSelectedRows();
    void reportSelection(tagSHEETREQUEST& request);
    void reportSize(tagSHEETREQUEST& request);

    Sheet sheet_;
    HWND owner_;
    HWND window_ = 0;
    bool gridIsStale_ = true;
};

}
