// Message boxes, behind an interface so that they work with a display, without one, and in tests.
#pragma once

#include "platform/types.h"

#include <memory>
#include <string>

namespace norvessa::inline platform {

enum class BoxIcon { None, Information, Question, Warning, Error };
enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel };
enum class BoxAnswer { Ok = 1, Cancel, Retry = 4, Yes = 6, No };

struct Box {
    HWND owner = 0;
    std::string text;
    std::string caption;
    BoxIcon icon = BoxIcon::None;
    BoxButtons buttons = BoxButtons::Ok;

    /// The answer that changes nothing.
    BoxAnswer harmlessAnswer() const {
        return buttons == BoxButtons::Ok      ? BoxAnswer::Ok
               : buttons == BoxButtons::YesNo ? BoxAnswer::No
                                              : BoxAnswer::Cancel;
    }
};

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual BoxAnswer show(const Box& box) = 0;
    virtual void beep() {}
};

/// Writes each box to the task's standard error and gives the harmless answer.
std::unique_ptr<MessageBoxes> makeConsoleBoxes();

/// Shows a box and waits for the answer. The task's messages are dispatched meanwhile.
BoxAnswer messageBox(HWND owner, std::string text, std::string caption, BoxIcon icon = BoxIcon::None,
                     BoxButtons buttons = BoxButtons::Ok);
void messageBeep();

/// Marks the time during which a task waits for the operator, so that a shutdown can allow for it.
struct OpenQuestion {
    OpenQuestion();
    OpenQuestion(const OpenQuestion&) = delete;
    ~OpenQuestion();
};
bool isAnyQuestionOpen();

}
