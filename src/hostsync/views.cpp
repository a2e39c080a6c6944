// The widgets of the status window and of the selection dialog.
#include "hostsync/views.h"

#include "hostsync/hostlink.h"
#include "ui/view.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace norvessa::hostsync {

void attachStatusView(HWND window) {
    auto& frame = ui::attach<ui::Frame>(window);
    auto* const line = frame.make<QLabel>(statusLabel);
    line->setAlignment(Qt::AlignCenter);
    frame.setCentralWidget(line);
    // It has no close button: destroying it ends the program.
    frame.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowStaysOnTopHint);
    frame.setGeometry(200, 200, 300, 75);
}

void attachSelectionView(HWND dialog) {
    auto& view = ui::attach<ui::Dialog>(dialog);
    // Has no identifier, unlike the dialog's other widgets. It also has no parent yet; it gets the
    // dialog as its parent when it is added to the layout.
    auto* const explanation =
        new QLabel(" \n\nDuring the first pass, Norvessa could not find any IP Hubs with advanced agent "
                   "running  \nfor the flat networks listed. "
                   "You can 1.Describe each flat network, 2. Select  \nIdentify In Background to continue "
                   "with 2nd pass, 3.Select Cancel to continue ");
    explanation->setAlignment(Qt::AlignCenter);
    auto* const background =
        view.make<QPushButton>(BackgroundButton, " Identify Advanced NMM In Background ");
    auto* const buttons = new QHBoxLayout;
    buttons->addWidget(view.make<QPushButton>(DescribeButton, " Describe "));
    buttons->addWidget(background);
    buttons->addWidget(view.make<QPushButton>(CancelButton, " Cancel "));
    // Passing the view installs this as the dialog's layout, so the dialog owns it and what is
    // added to it. The order of the calls below is the order from top to bottom.
    auto* const layout = new QVBoxLayout(&view);
    layout->addWidget(view.make<QComboBox>(NetworkList));
    layout->addWidget(explanation);
    layout->addSpacing(20);
    layout->addLayout(buttons);
    // Enter therefore chooses identification in the background.
    background->setDefault(true);
    // Adds one flag and keeps the others, whereas attachStatusView replaces the whole set. Qt
    // hides a visible window when its flags change, so this belongs before the dialog is shown.
    view.setWindowFlag(Qt::WindowStaysOnTopHint);
    view.move(130, 140);
}

}
