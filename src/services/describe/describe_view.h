// The widgets of the describe dialog.
#pragma once

#include "platform/types.h"

namespace norvessa::inline services {

void attachDescribeView(HWND dialog);

}
