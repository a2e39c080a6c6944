// The host platform, the operator's way in: a window of its objects, and the same from a shell.
#pragma once

#include "platform/programs.h"

namespace norvessa::companions {

/// The bare `norvessa`.
Program hostWindowProgram();
/// `norvessa host add|remove|list`.
Program hostCommandProgram();

enum HostControl : uint16_t {
    HostObjectGrid = 100,
    HostStatusLine,
    HostAdd,
    HostRemove,
    HostExit,
    HostAddressField,
    HostTypeField,
    HostNameField,
    HostFirstTool = 200,
};

}
