// NETBOOTD, the BOOTP and TFTP server.
#pragma once

#include "platform/programs.h"

namespace norvessa::bootcfg {

Program netbootdProgram();

enum ServerCommand : uint16_t {
    CmdAbout = 100,
    CmdEditFile = 1001,
    CmdLogToFile = 1003,
    CmdLogToWindow,
    CmdLogToBoth,
    CmdLogOff,
    CmdPurgeAll,
    CmdPurgeSelected,
    CmdPurgeTopHalf,
    CmdSummary,
    CmdInformational,
    CmdDebug,
    CmdHelp,
};

enum ServerControl : uint16_t { LogCaption = 200, LogList, LogoArea };

}
