// ARPSWEEP: finds the maker's hubs and switches in routers' ARP tables.
#pragma once

#include "platform/programs.h"

namespace norvessa::discovery {

Program arpsweepProgram();

constexpr uint16_t arpProgressList = 100;

}
