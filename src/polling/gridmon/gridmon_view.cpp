// The widgets of the Poll List dialog.
#include "polling/gridmon/gridmon_view.h"

#include "polling/gridmon/gridmon.h"
#include "ui/grid_view.h"
#include "ui/view.h"

#include <QBoxLayout>
#include <QPushButton>

namespace norvessa::polling {

// Builds the dialog's widgets, two buttons above the grid, and later cuts the dialog down to what
// the grid holds. Shrinking needs the view attached and the grid filled. The layouts belong to the
// view through Qt's parent links, so nothing here deletes them.
void attachPollListView(HWND dialog) {
    auto& view = ui::attach<ui::Dialog>(dialog);
    auto* const buttons = new QHBoxLayout;
    buttons->addWidget(view.make<QPushButton>(SaveButton, "Save"));
    buttons->addWidget(view.make<QPushButton>(CloseButton, "Close"));
    buttons->addStretch();
    auto* const layout = new QVBoxLayout(&view);
    layout->addLayout(buttons);
    layout->addWidget(ui::makeGrid(dialog, PollGrid));
    view.setWindowFlag(Qt::WindowMinMaxButtonsHint);
    view.resize(480, 290);
}

void shrinkPollListView(HWND dialog) {
    constexpr int roomForScrollBar = 20;
    QWidget& view = *ui::widgetOf(dialog);
    // Lays the widgets out now, as the grid has no settled size before the dialog is shown.
    view.layout()->activate();
    const auto [width, height] = ui::gridOf(dialog, PollGrid)->fullSize();
    // With a grid of 400 by 200 and contents of 300 by 250, the spare size is 80 by -70. The
    // negative part becomes 0, so only the width shrinks.
    const QSize spare = ui::findControl<QWidget>(dialog, PollGrid)->size() -
                        QSize(width + roomForScrollBar, height + roomForScrollBar);
    view.resize(view.size() - spare.expandedTo({0, 0}));
}

}
