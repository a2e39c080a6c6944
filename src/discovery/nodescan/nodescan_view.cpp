// NODESCAN's window.
#include "discovery/nodescan/nodescan_view.h"

#include "discovery/nodescan/nodescan.h"
#include "ui/view.h"

#include <QLabel>

namespace norvessa::discovery {

void attachNodescanView(HWND window) {
    auto& frame = ui::attach<ui::Frame>(window);
    auto* const line = frame.make<QLabel>(nodescanStatusLine);
    line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    line->setMargin(10);
    line->setBackgroundRole(QPalette::Base);
    line->setAutoFillBackground(true);
    frame.setCentralWidget(line);
    frame.resize(500, 60);
}

}
