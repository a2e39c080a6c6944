// QNDXAID: help. A topic is the text data/help/<file>.<context>.txt, shown in a window of its own.
#pragma once

#include "platform/windows.h"

namespace norvessa::inline services {

constexpr uint32_t helpIndex = 0;
constexpr WPARAM helpKey = 0x70; ///< F1, as a virtual key.

constexpr bool bIsHelpKey(WPARAM virtualKey) {
    return virtualKey == helpKey;
}

/// The extension of `helpFile` does not count. The help window goes with its owner. False when there is no
/// such topic.
bool bShowHelp(HWND owner, std::string_view helpFile, uint32_t context = helpIndex);

}
