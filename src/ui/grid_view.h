// The grid as a widget, for view files.
#pragma once

#include "ui/grid.h"

#include <QTableView>

namespace norvessa::ui {

/// A new grid that posts its events to `window`, to be put into a layout. gridOf finds it once it is there.
QTableView* makeGrid(HWND window, uint16_t id);

}
