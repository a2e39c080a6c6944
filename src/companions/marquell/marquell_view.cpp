// Marquell's widgets.
#include "companions/marquell/marquell_view.h"

#include "companions/marquell/marquell.h"
#include "ui/view.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace norvessa::marquell {

void attachView(HWND window) {
    auto& view = ui::attach<ui::Frame>(window);
    auto* const buttons = new QHBoxLayout;
    buttons->addWidget(view.make<QPushButton>(ConfigureButton, "&Configure..."));
    buttons->addWidget(view.make<QPushButton>(NewDeviceButton, "&New Device..."));
    buttons->addStretch();
    buttons->addWidget(view.make<QPushButton>(ui::IDCANCEL, "C&lose"));

    view.setCentralWidget(new QWidget);
    auto* const column = new QVBoxLayout(view.centralWidget());
    column->addWidget(new QLabel("Requests that the boot server could not serve:"));
    column->addWidget(view.make<QListWidget>(RequestList));
    column->addWidget(view.make<QLabel>(StatusLine));
    column->addLayout(buttons);
    view.resize(660, 280);
}

}
