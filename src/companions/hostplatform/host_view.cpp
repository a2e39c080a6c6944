// The widgets of the host platform's window.
#include "companions/hostplatform/host_view.h"

#include "companions/hostplatform/host_platform.h"
#include "ui/grid_view.h"
#include "ui/view.h"

#include <QLabel>
#include <QStatusBar>

namespace norvessa::companions {

void attachHostView(HWND window) {
    auto& frame = ui::attach<ui::Frame>(window);
    frame.setCentralWidget(ui::makeGrid(window, HostObjectGrid));
    frame.statusBar()->addWidget(frame.make<QLabel>(HostStatusLine));
    frame.resize(680, 400);
}

}
