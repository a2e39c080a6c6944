// NODEDIAG: shows one diagnostic view of one device, as its command line asks.
#pragma once

#include "platform/programs.h"
#include "platform/windows.h"

namespace norvessa::nodediag {

constexpr std::string_view windowClassName = "NodeDiag";
constexpr uint16_t listControl = 1120;

Program nodediagProgram();

/// The window procedure of every instance.
LRESULT LPDPNLWNDPROC(const MSG& msg);

}
