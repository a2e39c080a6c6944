// The widgets of the configuration dialog. Includes no Qt.
#pragma once

#include "platform/windows.h"

#include <filesystem>

namespace norvessa::bootcfg {

void attachSetupView(HWND dialog);
void makeReadOnly(HWND dialog, uint16_t edit);
void centreOnScreen(HWND window);
/// Waits for the operator's choice, dispatching the task's messages. Empty when he cancels.
std::filesystem::path chooseTemplate(HWND dialog, const std::filesystem::path& folder);

}
