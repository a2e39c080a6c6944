// Widgets by control number.
#include "ui/view.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace norvessa::ui {
namespace {

constexpr std::string_view resultProperty = "DialogResult";

/// Calls `action` on the control when it is a T, without the signals that would post a command.
template <class T, class Action>
void with(HWND window, uint16_t id, Action action) {
    if (T* const control = findControl<T>(window, id)) {
        const QuietControls quiet;
        action(*control);
    }
}

}

std::string itemText(HWND window, uint16_t id) {
    if (const QObject* const control = findControl<QObject>(window, id))
        for (const char* property : {"plainText", "currentText", "text", "title"})
            if (const QVariant value = control->property(property); value.isValid())
                return value.toString().toStdString();
    return "";
}

void setItemText(HWND window, uint16_t id, std::string_view text) {
    const QString value = toQt(text);
    with<QLabel>(window, id, [&](QLabel& label) { label.setText(value); });
    with<QLineEdit>(window, id, [&](QLineEdit& edit) { edit.setText(value); });
    with<QPlainTextEdit>(window, id, [&](QPlainTextEdit& view) { view.setPlainText(value); });
    with<QAbstractButton>(window, id, [&](QAbstractButton& button) { button.setText(value); });
    with<QGroupBox>(window, id, [&](QGroupBox& group) { group.setTitle(value); });
    with<QSpinBox>(window, id, [&](QSpinBox& spin) { spin.setValue(value.toInt()); });
    with<QComboBox>(window, id, [&](QComboBox& combo) { combo.setCurrentText(value); });
    with<QAction>(window, id, [&](QAction& action) { action.setText(value); });
}

void enableItem(HWND window, uint16_t id, bool enabled) {
    with<QObject>(window, id, [=](QObject& control) { control.setProperty("enabled", enabled); });
}

bool isItemEnabled(HWND window, uint16_t id) {
    const QObject* const control = findControl<QObject>(window, id);
    return control && control->property("enabled").toBool();
}

void showItem(HWND window, uint16_t id, bool visible) {
    with<QObject>(window, id, [=](QObject& control) { control.setProperty("visible", visible); });
}

void checkItem(HWND window, uint16_t id, bool checked) {
    with<QAbstractButton>(window, id, [=](QAbstractButton& button) { button.setChecked(checked); });
    with<QAction>(window, id, [=](QAction& action) {
        action.setCheckable(true);
        action.setChecked(checked);
    });
}

bool isItemChecked(HWND window, uint16_t id) {
    const QObject* const control = findControl<QObject>(window, id);
    return control && control->property("checked").toBool();
}

void focusItem(HWND window, uint16_t id) {
    with<QWidget>(window, id, [](QWidget& widget) { widget.setFocus(); });
    with<QLineEdit>(window, id, [](QLineEdit& edit) { edit.selectAll(); });
}

int listCount(HWND window, uint16_t id) {
    const QObject* const control = findControl<QObject>(window, id);
    return control ? control->property("count").toInt() : 0;
}

std::vector<std::string> listItems(HWND window, uint16_t id) {
    const auto* const list = findControl<QListWidget>(window, id);
    const auto* const combo = findControl<QComboBox>(window, id);
    std::vector<std::string> items;
    for (int i = 0; i < (list ? list->count() : combo ? combo->count() : 0); ++i)
        items.push_back((list ? list->item(i)->text() : combo->itemText(i)).toStdString());
    return items;
}

void setListItems(HWND window, uint16_t id, const std::vector<std::string>& items) {
    QStringList texts;
    for (const std::string& item : items)
        texts.append(toQt(item));
    const auto refill = [&](auto& list) {
        list.clear();
        list.addItems(texts);
    };
    with<QListWidget>(window, id, refill);
    with<QComboBox>(window, id, refill);
}

int addListItem(HWND window, uint16_t id, std::string_view text) {
    const auto add = [&](auto& list) { list.addItem(toQt(text)); };
    with<QListWidget>(window, id, add);
    with<QComboBox>(window, id, add);
    return listCount(window, id) - 1;
}

void removeListItem(HWND window, uint16_t id, int index) {
    with<QListWidget>(window, id, [=](QListWidget& list) { delete list.takeItem(index); });
    with<QComboBox>(window, id, [=](QComboBox& combo) { combo.removeItem(index); });
}

int listSelection(HWND window, uint16_t id) {
    if (const auto* const list = findControl<QListWidget>(window, id))
        return list->selectedItems().isEmpty() ? -1 : list->row(list->selectedItems().first());
    const auto* const combo = findControl<QComboBox>(window, id);
    return combo ? combo->currentIndex() : -1;
}

void selectListItem(HWND window, uint16_t id, int index) {
    with<QListWidget>(window, id, [=](QListWidget& list) {
        list.setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    });
    with<QComboBox>(window, id, [=](QComboBox& combo) { combo.setCurrentIndex(index); });
}

int runModal(HWND dialog) {
    const OpenQuestion question;
    if (auto* const widget = qobject_cast<QDialog*>(widgetOf(dialog))) {
        widget->open();
        showWindow(dialog);
        pumpUntil([=] { return !isWindow(dialog) || getProp(dialog, resultProperty) != 0; });
    }
    const LPARAM ended = getProp(dialog, resultProperty);
    destroyWindow(dialog);
    return ended != 0 ? static_cast<int>(ended >> 1) : IDCANCEL;
}

void endDialog(HWND dialog, int result) {
    setProp(dialog, resultProperty, LPARAM{result} * 2 + 1); // Odd, so that a result of 0 counts too.
}

void raiseWindow(HWND window) {
    if (QWidget* const widget = widgetOf(window)) {
        widget->raise();
        widget->activateWindow();
    }
}

void lowerWindow(HWND window) {
    if (QWidget* const widget = widgetOf(window))
        widget->lower();
}

void invalidateWindow(HWND window) {
    if (QWidget* const widget = widgetOf(window)) {
        widget->update();
        for (QWidget* const child : widget->findChildren<QWidget*>()) // Qt passes over the opaque ones.
            child->update();
    }
}

void setBusyCursor(HWND window, bool busy) {
    if (QWidget* const widget = widgetOf(window))
        busy ? widget->setCursor(Qt::WaitCursor) : widget->unsetCursor();
}

}
