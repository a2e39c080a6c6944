// The platform's objects as an operator types and reads them.
#pragma once

#include "services/hostrecs/hostrecs.h"

namespace norvessa::companions {

/// An empty text, or why the object was not added.
[[nodiscard]] std::string addObject(std::string_view address, std::string_view type, std::string_view name);

inline const std::vector<std::string> objectColumns{"Address", "Type", "Name", "Agent", "sysObjectID"};
std::vector<std::string> objectCells(const tagHXOBJECTREC& object);

/// The representative NMM of the address's flat network; empty when none is known.
tagNETADDR representativeOf(const tagNETADDR& address);

}
