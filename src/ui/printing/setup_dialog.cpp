// Choosing the default printer, and setting one up.
#include "ui/printing/printers.h"
#include "ui/view.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace norvessa::ui {
namespace {

struct SettingRow {
    uint16_t control;
    const char* label;
    const char* whenOff;
    const char* whenOn;
    bool PrinterSettings::*field;
};
constexpr SettingRow settingRows[] = {
    {PrinterPaper, "&Paper:", "A4", "Letter", &PrinterSettings::letterPaper},
    {PrinterOrientation, "&Orientation:", "Portrait", "Landscape", &PrinterSettings::landscape},
    {PrinterColour, "&Color:", "Color", "Monochrome", &PrinterSettings::monochrome}};

QHBoxLayout* makeButtons(Dialog& view) {
    auto* const buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(view.make<QPushButton>(IDOK, "OK"));
    buttons->addWidget(view.make<QPushButton>(IDCANCEL, "Cancel"));
    return buttons;
}

void attachSettingsView(HWND dialog, const PrinterSettings& settings) {
    auto& view = attach<Dialog>(dialog);
    auto* const form = new QFormLayout(&view);
    for (const SettingRow& row : settingRows) {
        form->addRow(row.label, view.make<QComboBox>(row.control));
        setListItems(dialog, row.control, {row.whenOff, row.whenOn});
        selectListItem(dialog, row.control, settings.*row.field);
    }
    form->addRow(makeButtons(view));
}

void attachChoiceView(HWND dialog) {
    auto& view = attach<Dialog>(dialog);
    auto* const label = new QLabel("Target &Printer:");
    label->setBuddy(view.make<QListWidget>(PrinterList));
    label->buddy()->setMinimumWidth(340);
    auto* const buttons = makeButtons(view);
    buttons->addWidget(view.make<QPushButton>(PrinterSetupButton, "&Setup..."));
    auto* const column = new QVBoxLayout(&view);
    column->addWidget(label);
    column->addWidget(label->buddy());
    column->addLayout(buttons);
}

/// False when the settings could not be stored.
bool editSettings(HWND owner, const Printer& printer) {
    PrinterSettings settings = printerSettings(printer);
    const auto procedure = [&](const MSG& msg) {
        if (msg.message == WM_COMMAND && (msg.wParam == IDOK || msg.wParam == IDCANCEL)) {
            for (const SettingRow& row : settingRows)
                settings.*row.field = listSelection(msg.hwnd, row.control) == 1;
            endDialog(msg.hwnd, msg.wParam);
        }
        return defWindowProc(msg);
    };
    const HWND dialog = createWindow({"PrinterSettings", printer.name, procedure, owner});
    attachSettingsView(dialog, settings);
    return runModal(dialog) != IDOK || storePrinterSettings(printer, settings);
}

}

void runPrinterSetup(HWND owner, const std::function<void()>& cannotConfigure) {
    const std::vector<Printer> printers = installedPrinters();
    int chosen = -1;
    const auto procedure = [&](const MSG& msg) {
        if (msg.message != WM_COMMAND)
            return defWindowProc(msg);
        chosen = listSelection(msg.hwnd, PrinterList);
        if (msg.wParam == IDCANCEL || (msg.wParam == IDOK && chosen >= 0))
            endDialog(msg.hwnd, msg.wParam);
        else if (msg.wParam == PrinterSetupButton && chosen >= 0 &&
                 !(printers[chosen].hasDriver() && editSettings(msg.hwnd, printers[chosen])))
            cannotConfigure();
        return LRESULT{0};
    };
    const HWND dialog = createWindow({"PrinterSetup", "Printer Setup", procedure, owner});
    attachChoiceView(dialog);
    const std::string current = defaultPrinter().value_or(Printer{}).name;
    for (const Printer& printer : printers) {
        const int index = addListItem(dialog, PrinterList, printer.name + " on " + printer.port);
        if (printer.name == current)
            selectListItem(dialog, PrinterList, index);
    }
    if (runModal(dialog) == IDOK && chosen >= 0 && !setDefaultPrinter(printers[chosen]))
        cannotConfigure();
}

}
