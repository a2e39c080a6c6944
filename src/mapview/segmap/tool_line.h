// Expanding the [Command Line] template of a tool.
#pragma once

#include "platform/types.h"
#include "services/rolepick/rolepick.h"

namespace norvessa::mapview {

/// What the items of a template are filled with.
struct ToolValues {
    HWND frame = 0;
    uint16_t media = 0;
    uint16_t deviceKind = 0;
    tagNETADDR address; ///< Empty: the items that need one are dropped.
    uint16_t ringSpeed = 0;
    uint32_t matrixIndex = 0;
    AgentNumbers agent;
};

/// The program and its arguments. Nothing when the template, an item or the whole line is too long.
std::optional<std::vector<std::string>> expandToolTemplate(std::string_view form, const ToolValues& values);

}
