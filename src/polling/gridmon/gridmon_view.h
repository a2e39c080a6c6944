// The widgets of the Poll List dialog.
#pragma once

#include "platform/types.h"

namespace norvessa::polling {

void attachPollListView(HWND dialog);
/// Shrinks the dialog around its filled grid. It never grows.
void shrinkPollListView(HWND dialog);

}
