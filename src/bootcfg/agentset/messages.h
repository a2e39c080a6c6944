// AGENTSET's message boxes.
#pragma once

#include "platform/boxes.h"

namespace norvessa::bootcfg {

enum StringId : uint16_t {
    NeedCfgName = 32772,
    ReplaceFile = 32773,
    BadSetup = 32800,
    BadMacAddress,
    BadIpAddress,
    BadIpxAddress,
    NeedModule,
    NeedImage,
    NeedTemplate,
    PathInCfgName,
    NoBootTable = 32809,
    NoSuchTemplate = 32812,
    BadSubnetMask,
    BadGateway,
    NeedReadCommunity,
    NeedWriteCommunity,
    NoProfile,
    PathTooLong = 32900,
    CannotWrite,
    CannotStore,
    NoTrapReceiver,
};

/// "%1" in the message is replaced by `detail`.
void showMessage(HWND owner, StringId id, std::string_view detail = "");
/// The same, for what the operator is told while the work goes on.
void showWarning(HWND owner, StringId id, std::string_view detail);
bool askYesNo(HWND owner, StringId id, std::string_view detail);

/// Starts a program, and says why when it cannot.
void startOrExplain(HWND owner, const std::string& commandLine, Show show);

}
