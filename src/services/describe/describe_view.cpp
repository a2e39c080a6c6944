// The widgets of the describe dialog.
#include "services/describe/describe_view.h"

#include "services/describe/describe.h"
#include "ui/view.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace norvessa::inline services {

void attachDescribeView(HWND dialog) {
    auto& view = ui::attach<ui::Dialog>(dialog);
    const auto text = [&](uint16_t id, int longest, QLineEdit::EchoMode echo) {
        auto* const edit = view.make<QLineEdit>(id);
        edit->setMaxLength(longest);
        edit->setEchoMode(echo);
        edit->setMinimumWidth(200);
        return edit;
    };
    const auto seconds = [&](uint16_t id) {
        auto* const spin = view.make<QSpinBox>(id);
        spin->setRange(1, UINT16_MAX);
        return spin;
    };
    auto* const form = new QFormLayout(&view);
    form->addRow("Address:", view.make<QLabel>(DescribeAddress));
    form->addRow("&Name:", text(DescribeName, longestName, QLineEdit::Normal));
    form->addRow("&Read community:", text(DescribeReadCommunity, longestCommunity, QLineEdit::Password));
    form->addRow("&Write community:", text(DescribeWriteCommunity, longestCommunity, QLineEdit::Password));
    form->addRow("&Time-out (seconds):", seconds(DescribeTimeout));
    form->addRow("Poll &interval (seconds):", seconds(DescribePollInterval));
    form->addRow("Poll &method:", view.make<QComboBox>(DescribePollMethod));

    auto* const buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(view.make<QPushButton>(ui::IDOK, "OK"));
    buttons->addWidget(view.make<QPushButton>(ui::IDCANCEL, "Cancel"));
    form->addRow(buttons);
}

}
