// Turns a command line into a command, and finds the desktop for it.
#include "launcher/commands.h"

#include "launcher/desktop_server.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/programs.h"
#include "platform/shipped.h"
#include "platform/text.h"

#include <fmt/format.h>
#include <thread>

namespace norvessa::launcher {
namespace {

namespace fs = std::filesystem;

/// Long enough for a desktop that is ending to get its last answers from the operator.
constexpr Millis longestWaitForDesktop = 60s;

constexpr std::string_view usage = R"(usage: norvessa                         the host platform's window
       norvessa host add ADDRESS TYPE [NAME]
       norvessa host remove ADDRESS
       norvessa host list
       norvessa devices import FILE
       norvessa devices list
       norvessa stop                    shuts the desktop down

The suite's programs are commands of their own, each with --help.
The home is $NORVESSA_HOME, by default ~/.local/share/norvessa.
)";

/// These open no window and end by themselves.
bool isSubcommand(std::string_view word) {
    return word == "devices" || word == "host" || word == "stop";
}

int printHelp(const std::string& name, void (*registerPrograms)()) {
    const Desktop desktop({});
    registerPrograms();
    const Program* const program = name == "norvessa" ? nullptr : findProgram(name);
    fmt::print("{}", program ? program->help : usage);
    return 0;
}

int fail(const fs::path& home, std::string_view reason) {
    fmt::print(stderr, "norvessa: cannot use the home {}: {}\n", home.string(), reason);
    return 1;
}

bool isStop(const Command& command) {
    return command.words.front() == "stop";
}

int noDesktop() {
    fmt::print(stderr, "norvessa: no desktop is running\n");
    return 0;
}

int runAsFirst(const fs::path& home, const Command& command, void (*registerPrograms)()) {
    if (isStop(command))
        return noDesktop();
    if (const std::error_code error = prepareHome(home))
        return fail(home, error.message());
    return (isSubcommand(command.words.front()) ? runAlone : runDesktop)(home, command, registerPrograms);
}

/// A stop makes no home: where none is, or none has had a desktop, no desktop runs.
int deliver(const Command& command, void (*registerPrograms)()) {
    const fs::path home = defaultHome();
    std::error_code error;
    if (!isStop(command) && !(error = makeFolders(home.parent_path())))
        error = makeFolders(home, 0700);
    if (error)
        return fail(home, error.message());
    // The holder of the lock may not listen yet, or no longer, or may be ending.
    constexpr Millis pause = 20ms;
    std::string busy = "its desktop does not answer";
    for (Millis waited{}; waited < longestWaitForDesktop; waited += pause) {
        if (const Descriptor lock = tryLockHome(home, !isStop(command)))
            return runAsFirst(home, command, registerPrograms);
        if (errno == ENOENT && isStop(command))
            return noDesktop();
        if (errno != EWOULDBLOCK)
            return fail(home, std::strerror(errno));
        const HandOver handed = handOver(home, command, isStop(command) ? longestWaitForDesktop : forever);
        if (handed.status)
            return *handed.status;
        if (handed.taken) {
            fmt::print(stderr, "norvessa: the desktop has not ended after {} s\n",
                       longestWaitForDesktop.count() / 1000);
            return 1;
        }
        if (!handed.busy.empty())
            busy = handed.busy;
        std::this_thread::sleep_for(pause);
    }
    return fail(home, busy);
}

/// A listing that was cut short, as by a full disk, is no success.
int checkOutput(int status) {
    if (status != 0 || (std::fflush(stdout) == 0 && !std::ferror(stdout)))
        return status;
    fmt::print(stderr, "norvessa: cannot write the output\n");
    return 1;
}

}

int runCommandLine(int argc, char** argv, void (*registerPrograms)()) {
    std::error_code ignored;
    Command command{fs::current_path(ignored), {argv, argv + argc}};
    auto& words = command.words;
    words.front() = std::string(fileNameOf(words.front()));
    if (words.front() == "norvessa" && words.size() > 1 && isSubcommand(words[1]))
        words.erase(words.begin());
    if (std::ranges::count(words, "--help") > 0)
        return printHelp(words.front(), registerPrograms);
    if ((words.front() == "norvessa" || words.front() == "stop") && words.size() > 1) {
        fmt::print(stderr, "norvessa: unknown option \"{}\"\n{}", escapeForLog(words[1]), usage);
        return usageStatus;
    }
    return checkOutput(deliver(command, registerPrograms));
}

}
