// SCANDESK's window: a list above a status line and the Start button.
#include "companions/scandesk/scandesk_view.h"

#include "companions/scandesk/scandesk.h"
#include "ui/view.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace norvessa::companions {

void attachScandeskView(HWND window) {
    auto& frame = ui::attach<ui::Frame>(window);
    auto* const list = frame.make<QListWidget>(ScandeskList);
    QFont columns("Liberation Mono", list->font().pointSize());
    columns.setStyleHint(QFont::TypeWriter);
    list->setFont(columns);
    auto* const status = frame.make<QLabel>(ScandeskStatus);
    status->setTextFormat(Qt::PlainText);
    status->setWordWrap(true);

    auto* const bottom = new QHBoxLayout;
    bottom->addWidget(status, 1);
    bottom->addWidget(frame.make<QPushButton>(ScandeskStart, "&Start"));
    frame.setCentralWidget(new QWidget);
    auto* const rows = new QVBoxLayout(frame.centralWidget());
    rows->addWidget(list);
    rows->addLayout(bottom);
    frame.resize(640, 420);
}

}
