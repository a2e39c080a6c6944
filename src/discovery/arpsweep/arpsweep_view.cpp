// ARPSWEEP's window.
#include "discovery/arpsweep/arpsweep_view.h"

#include "discovery/arpsweep/arpsweep.h"
#include "ui/view.h"

#include <QListWidget>

namespace norvessa::discovery::arp {

void attachProgressView(HWND window) {
    auto& frame = ui::attach<ui::Frame>(window);
    auto* const list = frame.make<QListWidget>(arpProgressList);
    list->setUniformItemSizes(true);
    frame.setCentralWidget(list);
    frame.setGeometry(50, 75, 560, 375); // Wide enough for a device's line.
}

}
