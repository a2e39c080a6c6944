// Menus as flat tables. Includes no Qt.
#pragma once

#include "platform/types.h"

#include <span>
#include <string_view>

namespace norvessa::ui {

/// An item with a command posts it as WM_COMMAND. One with only a text is a submenu, which holds the
/// deeper items that follow it. One with neither is a separator.
struct MenuItem {
    int depth = 0;
    uint16_t command = 0;
    std::string_view text = {};
};

/// Replaces the menu bar of a window whose view is a Frame.
void setMenu(HWND window, std::span<const MenuItem> items);
/// Opens a menu at a point of the screen and returns at once. Its items can be enabled by number.
void popUpMenu(HWND window, std::span<const MenuItem> items, int screenX, int screenY);

}
