// STATNDB: stores the stations of a hub's node data in the device database. Loaded by name.
#pragma once

#include "shared/node_data.h"

namespace norvessa::inline services {

/// `hub` is a tagDEVACCESS block. Both blocks stay the caller's. 1 when the stations are being stored.
using DecomposeMap = uint16_t(HGLOBAL hub, HGLOBAL nodeData);
using CheckDecompStatus = uint8_t(const tagDEVACCESS& hub);
constexpr uint8_t decompositionFinished = 6;

void registerStatndb();

}
