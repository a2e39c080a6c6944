// A dialog of labelled one-line fields.
#include "ui/form.h"

#include "ui/view.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace norvessa::ui {
namespace {

void attachForm(HWND dialog, std::span<const FormField> fields) {
    auto& view = attach<Dialog>(dialog);
    auto* const form = new QFormLayout(&view);
    for (const FormField& field : fields) {
        auto* const edit = view.make<QLineEdit>(field.id, toQt(field.text));
        edit->setMaxLength(field.longest);
        edit->setEchoMode(field.masked ? QLineEdit::Password : QLineEdit::Normal);
        edit->setMinimumWidth(220);
        form->addRow(toQt(field.label), edit);
    }
    auto* const buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(view.make<QPushButton>(IDOK, "OK"));
    buttons->addWidget(view.make<QPushButton>(IDCANCEL, "Cancel"));
    form->addRow(buttons);
}

}

bool runForm(HWND owner, std::string title, std::span<const FormField> fields,
             const std::function<std::string(HWND)>& accept) {
    const auto procedure = [&](const MSG& msg) {
        if (msg.message == WM_COMMAND && (msg.wParam == IDOK || msg.wParam == IDCANCEL)) {
            if (const std::string complaint = msg.wParam == IDOK ? accept(msg.hwnd) : ""; complaint.empty())
                endDialog(msg.hwnd, msg.wParam);
            else
                messageBox(msg.hwnd, complaint, title, BoxIcon::Warning);
        }
        return defWindowProc(msg);
    };
    const HWND dialog = createWindow({"Form", title, procedure, owner});
    attachForm(dialog, fields);
    return runModal(dialog) == IDOK;
}

}
