// A dialog of labelled one-line fields with OK and Cancel. Includes no Qt.
#pragma once

#include "platform/windows.h"

#include <span>

namespace norvessa::ui {

struct FormField {
    uint16_t id;
    std::string_view label;
    std::string text = {};
    int longest = 80;
    bool masked = false;
};

/// Runs the dialog modally. On OK, `accept` reads the fields from the dialog's window and returns an empty
/// text, or a complaint that is shown and keeps the dialog open. True when it was accepted.
bool runForm(HWND owner, std::string title, std::span<const FormField> fields,
             const std::function<std::string(HWND)>& accept);

}
