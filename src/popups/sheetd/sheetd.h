// SHEETD: shows tables for other programs. Its requests are in shared/sheet_service.h.
#pragma once

#include "platform/programs.h"

namespace norvessa::sheetd {

constexpr std::string_view sheetWindowClass = "SheetPopup";
constexpr uint16_t sheetControl = 200;

Program sheetdProgram();

}
