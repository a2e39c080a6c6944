// NETBOOTD's menu, and the log as its window shows it.
#pragma once

#include "bootcfg/server/log.h"

namespace norvessa::bootcfg {

class LogWindow {
public:
    /// Gives the window its view and menu, and has `log` write to it and to the file.
    LogWindow(HWND window, ServerLog& log, std::string tablePath);

    void command(uint16_t id);

private:
    void chooseDestination(uint16_t id);
    void chooseVerbosity(Verbosity level);
    void markOnly(uint16_t first, uint16_t last, uint16_t marked);
    void editTable();
    void showAbout();

    const HWND window_;
    ServerLog& log_;
    const std::string tablePath_;
    uint16_t destination_ = 0; ///< The marked log command; 0 when it was chosen again and so turned off.
};

}
