// Message boxes on the screen. The asking task waits; every other task runs on.
#include "ui/view.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace norvessa::ui {
namespace {

using Button = QMessageBox::StandardButton;

constexpr QMessageBox::Icon icons[] = {QMessageBox::NoIcon, QMessageBox::Information, QMessageBox::Question,
                                       QMessageBox::Warning, QMessageBox::Critical};
constexpr QMessageBox::StandardButtons buttonSets[] = {
    Button::Ok, Button::Ok | Button::Cancel, Button::Yes | Button::No,
    Button::Yes | Button::No | Button::Cancel, Button::Retry | Button::Cancel};
constexpr std::pair<Button, BoxAnswer> answers[] = {{Button::Ok, BoxAnswer::Ok},
                                                    {Button::Cancel, BoxAnswer::Cancel},
                                                    {Button::Retry, BoxAnswer::Retry},
                                                    {Button::Yes, BoxAnswer::Yes},
                                                    {Button::No, BoxAnswer::No}};

class ScreenBoxes final : public MessageBoxes {
public:
    BoxAnswer show(const Box& box) override {
        // Watched, because the owner's widget takes the box with it when it goes.
        const QPointer<QMessageBox> widget = new QMessageBox(
            icons[static_cast<int>(box.icon)], toQt(box.caption.empty() ? "Error" : box.caption),
            toQt(box.text), buttonSets[static_cast<int>(box.buttons)], visibleWidgetOf(box.owner));
        widget->setTextFormat(Qt::PlainText);
        QObject::connect(widget, &QDialog::finished, [] { callLater(0ms, [] {}); });
        widget->open();
        pumpUntil([&] { return !widget || !widget->isVisible(); });
        const Button pressed = widget ? widget->standardButton(widget->clickedButton()) : Button::NoButton;
        delete widget;
        const auto found = std::ranges::find(answers, pressed, &std::pair<Button, BoxAnswer>::first);
        return found == std::end(answers) ? box.harmlessAnswer() : found->second;
    }

    void beep() override { QApplication::beep(); }
};

}

std::unique_ptr<MessageBoxes> makeMessageBoxes() {
    return hasDisplay() ? std::make_unique<ScreenBoxes>() : makeConsoleBoxes();
}

}
