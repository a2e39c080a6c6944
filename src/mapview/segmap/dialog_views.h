// The widgets of SEGMAP's dialogs. Includes no Qt.
#pragma once

#include "platform/types.h"

#include <string_view>

namespace norvessa::mapview {

void attachOpenView(HWND dialog, const char* acceptText, const char* cancelText);
void attachSaveView(HWND dialog);
/// The name edit takes 50 typed characters, but never cuts what the program puts there.
void setFileName(HWND dialog, std::string_view name);

void attachZoomView(HWND dialog);
void attachSymbolLegendView(HWND dialog);
void attachColourLegendView(HWND dialog);
void attachAbortView(HWND dialog);

}
