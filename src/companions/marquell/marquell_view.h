// Marquell's widgets. Includes no Qt.
#pragma once

#include "platform/types.h"

namespace norvessa::marquell {

void attachView(HWND window);

}
