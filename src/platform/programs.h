// Starting programs and loading modules by name.
#pragma once

#include "platform/tasks.h"

#include <any>
#include <optional>
#include <span>
#include <vector>

namespace norvessa::inline platform {

/// What a program is started with.
struct Launch {
    std::vector<std::string> arguments; ///< Without the program's own name.
    Show show = Show::Normal;
    TaskId previousInstance = 0; ///< Another running instance of the same program, if there is one.

    /// The arguments as one line, quoted where needed.
    std::string commandLine() const;
};

struct Program {
    std::string_view name;          ///< Lower case, without ".exe".
    int (*main)(const Launch&);     ///< Returns the exit status.
    std::string_view help = {};     ///< What --help prints. Only programs that have this are commands.
    bool restartedByOthers = false; ///< A successor that starts at once takes over the command.
    /// When set, every word of the command line must begin with one of these switches, and a line with any
    /// other word is refused before the program runs; an empty list takes no words. Unset: the program
    /// reads all of its command line itself.
    std::optional<std::span<const std::string_view>> switches = std::nullopt;
};

/// For a program that takes no words at all.
constexpr std::span<const std::string_view> noSwitches{};
/// The exit status of a command line that is refused.
constexpr int usageStatus = 2;

/// Start and load results below 32.
enum StartError : HINSTANCE {
    OutOfMemory = 0,
    FileNotFound = 2,
    PathNotFound = 3,
    AccessDenied = 5,
    BadFormat = 11
};
constexpr bool started(HINSTANCE result) {
    return result > 32;
}

/// Runs the program's main, unless the command line holds a word that the program does not take: that is
/// refused on the standard error with the program's help.
int runMain(const Program& program, const Launch& launch);
/// Adds to the desktop's program table, or replaces the entry of that name.
void registerProgram(Program program);
/// Looks a name up, ignoring case, directory and ".exe".
const Program* findProgram(std::string_view name);

/// words[0] names a program of the table, which runs as a new task until it first waits, or else a host
/// executable in the home or on the PATH, which is spawned without a shell. Returns the new instance, or a
/// StartError.
HINSTANCE startProgram(const std::vector<std::string>& words, Show show = Show::Normal);
/// startProgram on splitCommandLine(commandLine).
HINSTANCE winExec(std::string_view commandLine, Show show = Show::Normal);

/// A library that is loaded by name. Its entry points are function pointers, each under its exact type.
struct Module {
    std::string_view name; ///< Without ".dll".
    std::vector<std::pair<std::string_view, std::any>> exports;
    void (*onLoad)() = nullptr;   ///< At the first load.
    void (*onUnload)() = nullptr; ///< At the last free.
};

/// Adds to the desktop's module table, or replaces the entry of that name.
void registerModule(Module module);
void unregisterModule(std::string_view name);
/// Counts one use of the module (ignoring case, directory and ".dll"); FileNotFound when there is none.
HINSTANCE loadLibrary(std::string_view name);
void freeLibrary(HINSTANCE module);
/// The handle of a module that is loaded, else 0. Each first load gives a new one.
HINSTANCE moduleHandle(std::string_view name);

namespace detail {
const std::any* findExport(HINSTANCE module, std::string_view name);
}

/// Null when the module is not loaded or has no such entry point of that type.
template <class Signature>
Signature* getProcAddress(HINSTANCE module, std::string_view name) {
    const auto* entry = std::any_cast<Signature*>(detail::findExport(module, name));
    return entry ? *entry : nullptr;
}

/// One use of a module, for as long as this lives.
class Library {
public:
    explicit Library(std::string_view name) : handle_(loadLibrary(name)) {}
    Library(const Library&) = delete;
    ~Library() { freeLibrary(handle_); }

    explicit operator bool() const { return started(handle_); }
    HINSTANCE handle() const { return handle_; }
    template <class Signature>
    Signature* entry(std::string_view name) const {
        return getProcAddress<Signature>(handle_, name);
    }

private:
    HINSTANCE handle_;
};

}
