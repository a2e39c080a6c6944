// The status line and the list, as the two windows that SCANKIT writes status lines to.
#pragma once

#include "platform/windows.h"

#include <string>

namespace norvessa::companions {

class StatusPanel {
public:
    /// The two windows go with `frame`, whose controls they fill.
    explicit StatusPanel(HWND frame);

    void setStatus(const std::string& text) const;
    void addLine(const std::string& text) const;
    void clearList() const;

private:
    HWND frame_;
    HWND status_;
    HWND list_;
};

}
