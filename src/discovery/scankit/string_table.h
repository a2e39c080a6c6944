// The one string table of the discovery programs: file, section and key names, and status texts.
#pragma once

#include "discovery/scankit/scankit.h"

#include <cstdint>
#include <string_view>

namespace norvessa::scankit {

/// Empty for an id that is not in the table. A NUL follows every text.
std::string_view loadString(uint16_t id);

}
