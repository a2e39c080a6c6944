// Global atoms: counted 16-bit names for texts, so that a text fits into a message parameter.
#pragma once

#include "platform/types.h"

#include <string>

namespace norvessa::inline platform {

/// Adds the text (without regard to case) or counts one more use. 0 for an empty text or a full table.
ATOM globalAddAtom(std::string_view text);
ATOM globalFindAtom(std::string_view text);
/// Empty for an unknown atom.
std::string globalAtomName(ATOM atom);
void globalDeleteAtom(ATOM atom);

}
