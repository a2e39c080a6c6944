// Standard output, standard error and debugger output of a task.
#include "platform/kernel.h"

namespace norvessa::inline platform {
namespace {

void writeTo(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
    std::fflush(stream);
}

}

void setConsole(TaskId id, std::shared_ptr<Console> console) {
    if (Task* const task = kernel().findTask(id))
        task->console = std::move(console);
}

void inheritConsole(TaskId task) {
    setConsole(task, kernel().current->console);
}

void printOut(std::string_view text) {
    const auto& console = kernel().current->console;
    console ? console->out(text) : writeTo(stdout, text);
}

void printError(std::string_view text) {
    const auto& console = kernel().current->console;
    console ? console->error(text) : writeTo(stderr, text);
}

void outputDebugString(std::string_view text) {
    if (std::getenv("NORVESSA_DEBUG"))
        printError(text);
}

}
