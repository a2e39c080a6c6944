// The dialogs that choose a map file. They start in the suite directory and change the current one.
#pragma once

#include "platform/types.h"

#include <optional>
#include <string>

namespace norvessa::mapview {

/// Both give a full path, or nothing when cancelled.
std::optional<std::string> askSavePath(HWND owner, const std::string& proposal);
std::optional<std::string> askOpenPath(HWND owner);
void runDeleteDialog(HWND owner);

}
