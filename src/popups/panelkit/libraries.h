// What all tasks that use PANELKIT share: the loaded mechanism libraries and the id counter.
#pragma once

#include "platform/programs.h"
#include "popups/panelkit/panelkit.h"

namespace norvessa::inline panelkit {

constexpr tagZOOMRANGE wholeScale{0, 100};
constexpr tagZOOMRANGE lowestTenth{0, 10};

/// The mechanism library of a type; 0 when none is loaded.
HINSTANCE mechanismOf(uint16_t type);
/// Loads the library that popup.ini names for the type, unless that has been done.
[[nodiscard]] bool loadMechanism(uint16_t type);
/// A file of the suite directory.
std::string inSuiteDirectory(std::string_view name);

/// Calls an entry point of the popup's library with its id and the arguments.
template <class... Arguments>
int16_t forward(HPOPUP popup, std::string_view name, Arguments... arguments) {
    const auto entry = getProcAddress<int16_t(uint16_t, Arguments...)>(mechanismOf(highWord(popup)), name);
    return entry ? entry(lowWord(popup), arguments...) : int16_t{PopupInvalid};
}

}
