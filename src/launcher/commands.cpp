// Turns a command line into a command, and finds the desktop for it.
#include "launcher/commands.h"

#include "launcher/desktop_server.h"
#include "platform/desktop.h"
#include "platform/files.h"
#include "platform/programs.h"
#include "platform/shipped.h"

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

int runAsFirst(const fs::path& home, const Command& command, void (*registerPrograms)()) {
    if (command.words.front() == "stop") {
        fmt::print(stderr, "norvessa: no desktop is running\n");
        return 0;
    }
    if (const std::error_code error = prepareHome(home))
        return fail(home, error.message());
    return (isSubcommand(command.words.front()) ? runAlone : runDesktop)(home, command, registerPrograms);
}

int deliver(const Command& command, void (*registerPrograms)()) {
    const fs::path home = defaultHome();
    std::error_code error = makeFolders(home.parent_path());
    if (!error)
        error = makeFolders(home, 0700);
    if (error)
        return fail(home, error.message());
    // The holder of the lock may not listen yet, or no longer.
    constexpr Millis pause = 20ms;
    for (Millis waited{}; waited < longestWaitForDesktop; waited += pause) {
        if (const Descriptor lock = tryLockHome(home))
            return runAsFirst(home, command, registerPrograms);
        if (errno != EWOULDBLOCK)
            return fail(home, std::strerror(errno));
        if (const auto status = handOver(home, command))
            return *status;
        std::this_thread::sleep_for(pause);
    }
    return fail(home, "its desktop does not answer");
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
        fmt::print(stderr, "{}", usage);
        return usageStatus;
    }
    return checkOutput(deliver(command, registerPrograms));
}

}
