// The data that all of AGENTSET's callers share.
#pragma once

#include "bootcfg/agentset/agentset.h"

namespace norvessa::bootcfg {

struct LibraryData {
    bool started = false;
    bool contextHelp = false;
    int16_t registeredApps = 0;
    tagNETADDR station;
    HWND dialog = 0; ///< Names no window once the dialog has closed.
};

/// The first call starts the library, which writes module.txt.
LibraryData& library();

}
