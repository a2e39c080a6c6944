// The help window.
#include "platform/shipped.h"
#include "services/qndxaid/qndxaid.h"
#include "ui/view.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <fmt/format.h>

namespace norvessa::inline services {
namespace {

constexpr std::string_view helpClass = "NorvessaHelp";
constexpr uint16_t topicText = 100;

HWND createHelpWindow(HWND owner) {
    const auto procedure = [](const MSG& msg) {
        if (msg.message == WM_COMMAND && msg.wParam == ui::IDCANCEL)
            destroyWindow(msg.hwnd);
        return defWindowProc(msg);
    };
    const HWND window = createWindow({std::string(helpClass), "Help", procedure, owner});
    auto& view = ui::attach<ui::Dialog>(window);
    auto* const text = view.make<QPlainTextEdit>(topicText);
    text->setReadOnly(true);
    auto* const column = new QVBoxLayout(&view);
    column->addWidget(text);
    column->addWidget(view.make<QPushButton>(ui::IDCANCEL, "Close"), 0, Qt::AlignRight);
    view.resize(560, 420);
    return window;
}

}

bool bShowHelp(HWND owner, std::string_view helpFile, uint32_t context) {
    const std::string_view topic =
        shippedFile(fmt::format("help/{}.{}.txt", helpFile.substr(0, helpFile.find('.')), context));
    if (topic.empty())
        return false;
    destroyWindow(findWindowByClass(helpClass));
    const HWND window = createHelpWindow(owner);
    ui::setItemText(window, topicText, topic);
    showWindow(window);
    return true;
}

}
