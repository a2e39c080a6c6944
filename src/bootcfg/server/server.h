// What the BOOTP and the TFTP side share, and what they need of the program around them.
#pragma once

#include "bootcfg/server/boot_table.h"
#include "bootcfg/server/udp.h"

namespace norvessa::bootcfg {

struct Server {
    ServerLog log;
    UdpLayer udp{log};
    BootTable table;
    std::string szTftpRoot = "C:\\TFTP\\";

    /// True once the program is to end, which cuts every wait short. Must be cheap.
    std::function<bool()> stopping = [] { return desktopEnding(); };
    /// Shows what the server is doing; an empty text when it is done.
    std::function<void(std::string_view)> showActivity = [](std::string_view) {};
    std::function<void(bool)> showBusy = [](bool) {};
    /// The number of configuration programs that want to hear of failed requests.
    std::function<int()> registeredApps = [] { return 0; };
};

}
