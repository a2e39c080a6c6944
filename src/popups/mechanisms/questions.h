// What each type of popup asks its device.
#pragma once

#include "popups/mechanisms/entry.h"

namespace norvessa::mechanisms {

/// One for each entry that the request adds to its popup.
std::vector<Question> questionsFor(PopupType type, const tagPANELKIT& request);

}
