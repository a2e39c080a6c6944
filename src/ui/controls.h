// What program logic may do with a window's widgets, by control number. Includes no Qt.
// A call for a window or a control that does not exist does nothing.
#pragma once

#include "platform/windows.h"

namespace norvessa::ui {

/// lParam of the WM_COMMAND that a control posts. Only the operator's actions post one.
enum Notification : LPARAM {
    Clicked = 0,
    SelectionChanged = 1,
    DoubleClicked = 2,
    TextChanged = 3,
    EditingFinished = 4
};

constexpr uint16_t IDOK = 1;
constexpr uint16_t IDCANCEL = 2;

/// Labels, buttons, line edits, text views, group boxes, spin boxes and combo boxes.
std::string itemText(HWND window, uint16_t id);
void setItemText(HWND window, uint16_t id, std::string_view text);

/// These work on controls and on menu items.
void enableItem(HWND window, uint16_t id, bool enabled);
bool isItemEnabled(HWND window, uint16_t id);
void showItem(HWND window, uint16_t id, bool visible);
void checkItem(HWND window, uint16_t id, bool checked);
bool isItemChecked(HWND window, uint16_t id);
void focusItem(HWND window, uint16_t id);

/// List boxes and combo boxes. An index of -1 means none.
std::vector<std::string> listItems(HWND window, uint16_t id);
int listCount(HWND window, uint16_t id);
void setListItems(HWND window, uint16_t id, const std::vector<std::string>& items);
/// Returns the new item's index.
int addListItem(HWND window, uint16_t id, std::string_view text);
void removeListItem(HWND window, uint16_t id, int index);
int listSelection(HWND window, uint16_t id);
/// Also scrolls the item into view.
void selectListItem(HWND window, uint16_t id, int index);

/// Shows a window whose view is a Dialog, modal to its owner, and dispatches this task's messages until
/// endDialog. Then destroys the window. IDCANCEL when it was closed or destroyed instead.
int runModal(HWND dialog);
void endDialog(HWND dialog, int result);

void raiseWindow(HWND window);
void lowerWindow(HWND window);
/// Has the window's widgets painted again.
void invalidateWindow(HWND window);
void setBusyCursor(HWND window, bool busy);

}
