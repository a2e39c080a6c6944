// Message boxes, and the back end for running with no display.
#include "platform/kernel.h"
#include "platform/text.h"

#include <fmt/format.h>

namespace norvessa::inline platform {
namespace {

class ConsoleBoxes final : public MessageBoxes {
public:
    BoxAnswer show(const Box& box) override {
        const std::string_view caption = trim(box.caption);
        printError(fmt::format("{}: {}\n", caption.empty() ? currentTaskName() : caption, trim(box.text)));
        return box.harmlessAnswer();
    }
};

}

std::unique_ptr<MessageBoxes> makeConsoleBoxes() {
    return std::make_unique<ConsoleBoxes>();
}

BoxAnswer messageBox(HWND owner, std::string text, std::string caption, BoxIcon icon, BoxButtons buttons) {
    const OpenQuestion question;
    return kernel().boxes->show({owner, std::move(text), std::move(caption), icon, buttons});
}

void messageBeep() {
    kernel().boxes->beep();
}

OpenQuestion::OpenQuestion() {
    ++kernel().openQuestions;
}

OpenQuestion::~OpenQuestion() {
    --kernel().openQuestions;
}

bool isAnyQuestionOpen() {
    return kernel().openQuestions > 0;
}

}
