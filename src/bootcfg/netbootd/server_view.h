// The widgets of NETBOOTD. Includes no Qt.
#pragma once

#include "platform/windows.h"

namespace norvessa::bootcfg {

void attachServerView(HWND window);
void attachAboutView(HWND dialog);

/// Keeps the newest lines in view, unless the operator has selected some.
void appendLogLine(HWND window, std::string_view line);
void removeSelectedLogLines(HWND window);
void removeFirstLogLines(HWND window, int count);

}
