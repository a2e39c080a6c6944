// The widgets of the configuration dialog.
#include "bootcfg/agentset/setup_view.h"

#include "bootcfg/agentset/agentset.h"
#include "bootcfg/agentset/dialog_controls.h"
#include "platform/clock.h"
#include "services/devdb/records.h"
#include "services/qndxaid/qndxaid.h"
#include "ui/view.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>

namespace norvessa::bootcfg {
namespace {

constexpr int macLength = 12, ipLength = 15, ipxLength = 21, pathLength = 127;
constexpr int columnWidth = 180;
constexpr uint16_t noControl = 0xFFFF;

/// A grid of labels and three columns, one for each interface.
class SetupView final : public ui::Dialog {
public:
    explicit SetupView(HWND window) : Dialog(window) {
        for (size_t column = 1; column <= mostInterfaces; ++column)
            grid_->setColumnMinimumWidth(column, columnWidth);
        addAddresses();
        addImages();
        addConfiguration();
        addCommunities();
        addButtons();
    }

private:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_F1)
            postMessage(handle(), WM_KEYDOWN, helpKey);
        Dialog::keyPressEvent(event);
    }

    QLineEdit* edit(uint16_t id, int longest) {
        auto* const field = make<QLineEdit>(id);
        field->setMaxLength(longest);
        return field;
    }

    QLabel* label(uint16_t id, const char* text, QWidget* field) {
        auto* const caption = make<QLabel>(id, text);
        caption->setBuddy(field);
        return caption;
    }

    QPushButton* button(uint16_t id, const char* text) {
        auto* const push = make<QPushButton>(id, text);
        push->setDefault(id == ui::IDOK);
        return push;
    }

    void addRow(uint16_t labelId, const char* text, QWidget* field, int columns = 1) {
        grid_->addWidget(label(labelId, text, field), ++row_, 0);
        grid_->addWidget(field, row_, 1, 1, columns);
    }

    void addEdits(uint16_t first, int longest) {
        for (size_t i = 0; i < mostInterfaces; ++i)
            grid_->addWidget(edit(first + i, longest), row_, i + 1);
    }

    void addAddresses() {
        addEdits(FirstMacEdit, macLength);
        grid_->addWidget(label(noControl, "&MAC Address:", grid_->itemAtPosition(row_, 1)->widget()), row_,
                         0);
        grid_->addWidget(new QLabel("Net Address:"), ++row_, 0);
        grid_->addWidget(make<QCheckBox>(IpBox, "&IP"), ++row_, 0);
        addEdits(FirstIpEdit, ipLength);
        grid_->addWidget(make<QCheckBox>(IpxBox, "I&PX"), ++row_, 0);
        addEdits(FirstIpxEdit, ipxLength);
    }

    void addImages() {
        addRow(noControl, "Mo&dule Type:", make<QComboBox>(ModuleList), 2);
        addRow(noControl, "Image &File:", make<QComboBox>(ImageList));
        addRow(SubImageLabel, "Sub Image File:", make<QComboBox>(FirstSubImageList));
        for (int k : {1, 2})
            grid_->addWidget(make<QComboBox>(FirstSubImageList + k), row_, k + 1);
    }

    void addConfiguration() {
        addRow(TemplateLabel, "&Template:", edit(TemplateEdit, pathLength), 2);
        grid_->addWidget(button(BrowseButton, "&Browse"), row_, 3, Qt::AlignLeft);
        addRow(CfgNameLabel, "Co&nfig File:", edit(CfgNameEdit, pathLength));
        addRow(MaskLabel, "&Subnet Mask:", edit(MaskEdit, ipLength));
        addRow(GatewayLabel, "Default &Gateway:", edit(GatewayEdit, ipLength));
    }

    void addCommunities() {
        auto* const group = make<QGroupBox>(CommunityGroup, "Community Strings:");
        auto* const line = new QHBoxLayout(group);
        for (const auto& [labelId, text, id] :
             {std::tuple{ReadLabel, "&Read:", ReadEdit}, {WriteLabel, "&Write:", WriteEdit}}) {
            auto* const field = edit(id, longestCommunity);
            field->setEchoMode(QLineEdit::Password);
            line->addWidget(label(labelId, text, field));
            line->addWidget(field);
        }
        grid_->addWidget(group, ++row_, 0, 1, -1);
    }

    void addButtons() {
        auto* const line = new QHBoxLayout;
        line->addWidget(button(BuildButton, "Bui&ld"));
        line->addWidget(button(EditButton, "&Edit"));
        line->addStretch();
        line->addWidget(button(ui::IDOK, "&OK"));
        line->addWidget(button(ui::IDCANCEL, "&Cancel"));
        line->addWidget(button(HelpButton, "&Help"));
        grid_->addLayout(line, ++row_, 0, 1, -1);
    }

    QGridLayout* const grid_ = new QGridLayout(this);
    int row_ = 0;
};

}

void attachSetupView(HWND dialog) {
    ui::attach<SetupView>(dialog);
}

void makeReadOnly(HWND dialog, uint16_t edit) {
    if (auto* const field = ui::findControl<QLineEdit>(dialog, edit))
        field->setReadOnly(true);
}

void centreOnScreen(HWND window) {
    QWidget* const widget = ui::widgetOf(window);
    if (!widget)
        return;
    if (!widget->testAttribute(Qt::WA_Resized))
        widget->adjustSize();
    widget->move(widget->screen()->availableGeometry().center() - widget->rect().center());
}

std::filesystem::path chooseTemplate(HWND dialog, const std::filesystem::path& folder) {
    constexpr int widestChooser = 760; ///< Room for the names beside a size, a type and a date.
    const QPointer<QFileDialog> chooser = new QFileDialog(ui::widgetOf(dialog), "Select Template File",
                                                          ui::toQt(folder.native()), "Config File(*.cfg)");
    chooser->setOption(QFileDialog::DontUseNativeDialog);
    chooser->setFileMode(QFileDialog::ExistingFile);
    chooser->setDefaultSuffix("cfg");
    chooser->selectFile("*.cfg");
    // The folder is read after the dialog opens: columns that follow their contents show them whole.
    if (auto* const files = chooser->findChild<QTreeView*>()) {
        QHeaderView* const header = files->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    chooser->resize(std::max(chooser->sizeHint().width(), widestChooser), chooser->sizeHint().height());
    QObject::connect(chooser, &QDialog::finished, [] { callLater(0ms, [] {}); }); // Wakes the task.
    chooser->open();
    pumpUntil([&] { return !chooser || !chooser->isVisible(); });
    const bool accepted = chooser && chooser->result() == QDialog::Accepted;
    const std::string path = accepted ? chooser->selectedFiles().value(0).toStdString() : "";
    delete chooser;
    return path;
}

}
