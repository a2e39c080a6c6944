// The dialog that lists the flat networks for which no advanced agent was found.
#pragma once

#include "hostsync/context.h"

namespace norvessa::hostsync {

class SelectionDialog {
public:
    SelectionDialog(Context& context, std::function<void()> searchInBackground)
        : context_(context), searchInBackground_(std::move(searchInBackground)) {}

    bool isOpen() const { return isWindow(window_); }
    void activate() const;
    /// `records` is the number of flat-network records: Cancel is enabled when all of them are listed.
    void add(const tagNETADDR& network, std::string_view name, size_t records);
    void remove(const tagNETADDR& network, size_t records);
    void refreshCancel(size_t records) const;

private:
    int find(const tagNETADDR& network) const;
    void describe();
    void leave();
    LRESULT procedure(const MSG& msg);

    Context& context_;
    std::function<void()> searchInBackground_;
    HWND window_ = 0;
};

}
