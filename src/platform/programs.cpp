// The program table, the module table, and the spawning of host executables.
#include "platform/programs.h"

#include "platform/files.h"
#include "platform/kernel.h"
#include "platform/text.h"

#include <csignal>
#include <fcntl.h>
#include <fmt/format.h>
#include <sys/wait.h>

namespace norvessa::inline platform {
namespace {

namespace fs = std::filesystem;

// Resolves names to registered programs, registered modules or host executables, and starts or
// loads them. Both tables live in the desktop's state under lower-case keys. startProgram prefers
// a registered program, which runs as a task through runMain, and otherwise falls back to spawn,
// which forks twice and learns of a failed exec over a pipe. Modules are use-counted: the first
// loadLibrary assigns a handle, and freeLibrary and findExport accept it only while uses remain.
struct LoadedModule {
    Module module;
    HINSTANCE handle = 0;
    int uses = 0;
};

struct Tables {
    std::map<std::string, Program> programs;
    std::map<std::string, LoadedModule> modules;
};

// The extension must be given in lower case, as it is compared after the name is lowered:
// "Foo.DLL" with ".dll" gives "foo".
std::string tableKey(std::string_view name, std::string_view extension) {
    std::string key = toLower(fileNameOf(name));
    if (key.ends_with(extension))
        key.resize(key.size() - extension.size());
    return key;
}

// An entry without uses keeps its last handle until the next load, so the count is checked too;
// otherwise a freed handle would still resolve.
LoadedModule* findLoaded(HINSTANCE handle) {
    for (auto& [name, entry] : desktopState<Tables>().modules)
        if (entry.uses > 0 && entry.handle == handle)
            return &entry;
    return nullptr;
}

LoadedModule* findModule(std::string_view name) {
    auto& modules = desktopState<Tables>().modules;
    const auto found = modules.find(tableKey(name, ".dll"));
    return found == modules.end() ? nullptr : &found->second;
}

// A name with a directory part is returned unchecked, and exec reports what is wrong with it. A
// bare name is tried in the home first, then along the PATH; an empty path means that nothing
// executable was found.
fs::path findExecutable(const std::string& name) {
    if (fileNameOf(name) != name)
        return hostPath(name);
    std::vector<fs::path> candidates{hostPath(inHome(name))};
    for (const std::string& folder : splitWords(std::getenv("PATH") ? std::getenv("PATH") : "", ":"))
        candidates.push_back(fs::path(folder) / name);
    for (const fs::path& candidate : candidates)
        if (std::error_code error;
            fs::is_regular_file(candidate, error) && ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
    return {};
}

/// Runs in the forked child. The grandchild is the program, so that nobody has to reap it.
[[noreturn]] void becomeProgram(const char* path, char* const* argv, const char* directory, int errorPipe) {
    if (::fork() == 0) {
        // The signal mask and ignored signals survive exec, so the program would otherwise inherit
        // the desktop's.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        std::signal(SIGPIPE, SIG_DFL);
        if (::chdir(directory) == 0)
            ::execv(path, argv);
        // Reached only when chdir or execv failed. A successful exec closes the close-on-exec pipe
        // without a byte written.
        const int reason = errno;
        [[maybe_unused]] const ssize_t written = ::write(errorPipe, &reason, sizeof reason);
    }
    ::_exit(0);
}

// Path, directory and argument array are built before the fork, which leaves the child little more
// than system calls. argv points into words, so words must stay unchanged until then.
HINSTANCE spawn(std::vector<std::string> words) {
    const fs::path path = findExecutable(words.front());
    const fs::path directory = currentDirectory();
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    int ends[2];
    if (path.empty() || ::pipe2(ends, O_CLOEXEC) != 0)
        return path.empty() ? FileNotFound : OutOfMemory;

    const Descriptor errors(ends[0]);
    const pid_t child = ::fork();
    if (child == 0)
        becomeProgram(path.c_str(), argv.data(), directory.c_str(), ends[1]);
    ::close(ends[1]);
    if (child < 0)
        return OutOfMemory;
    ::waitpid(child, nullptr, 0);
    int reason = 0;
    // Blocks until an error number arrives or the last write end closes. That is why this process
    // closes its own write end first: with it open, the read would never end after a successful
    // exec.
    if (::read(errors.get(), &reason, sizeof reason) <= 0)
        return kernel().newInstance();
    switch (reason) {
    case ENOENT: return FileNotFound;
    case ENOTDIR: return PathNotFound;
    case EACCES: return AccessDenied;
    default: return BadFormat;
    }
}

}

std::string Launch::commandLine() const {
    return joinCommandLine(arguments);
}

void registerProgram(Program program) {
    desktopState<Tables>().programs.insert_or_assign(toLower(program.name), program);
}

const Program* findProgram(std::string_view name) {
    const auto& programs = desktopState<Tables>().programs;
    const auto found = programs.find(tableKey(name, ".exe"));
    return found == programs.end() ? nullptr : &found->second;
}

/// The first word that the program does not take, if there is one.
std::optional<std::string> unknownWord(const Program& program, const std::vector<std::string>& words) {
    // Switches match as prefixes: "--port=" accepts "--port=80". With an empty list the first
    // word, if any, is already unknown.
    if (!program.switches)
        return std::nullopt;
    const auto known = [&](const std::string& word) {
        return std::ranges::any_of(*program.switches,
                                   [&](std::string_view name) { return word.starts_with(name); });
    };
    const auto found = std::ranges::find_if_not(words, known);
    return found == words.end() ? std::nullopt : std::optional(*found);
}

int runMain(const Program& program, const Launch& launch) {
    if (const auto word = unknownWord(program, launch.arguments)) {
        printError(
            fmt::format("{}: unknown option \"{}\"\n{}", program.name, escapeForLog(*word), program.help));
        return usageStatus;
    }
    return program.main(launch);
}

HINSTANCE startProgram(const std::vector<std::string>& words, Show show) {
    if (words.empty())
        return FileNotFound;
    const Program* const program = findProgram(words.front());
    if (!program)
        return spawn(words);
    // The previous instance is looked up before startTask adds the new task, which would otherwise
    // be found under the same name.
    Launch launch{{words.begin() + 1, words.end()}, show, findTask(program->name)};
    // Program and launch are captured by value, since the task can outlive this call and the table
    // entry can be replaced meanwhile.
    return startTask(std::string(program->name),
                     [program = *program, launch] { return runMain(program, launch); });
}

HINSTANCE winExec(std::string_view commandLine, Show show) {
    return startProgram(splitCommandLine(commandLine), show);
}

void registerModule(Module module) {
    const std::string key = toLower(module.name);
    // A replacement starts with no uses and no handle, so handles of the former entry stop
    // resolving.
    desktopState<Tables>().modules.insert_or_assign(key, LoadedModule{std::move(module)});
}

void unregisterModule(std::string_view name) {
    desktopState<Tables>().modules.erase(tableKey(name, ".dll"));
}

HINSTANCE loadLibrary(std::string_view name) {
    LoadedModule* const entry = findModule(name);
    if (!entry)
        return FileNotFound;
    if (entry->uses == 0)
        entry->handle = kernel().newInstance();
    // Counted before onLoad runs, so that the handle already resolves inside it and a nested load
    // of the same module does not run it again.
    if (++entry->uses == 1 && entry->module.onLoad)
        entry->module.onLoad();
    return entry->handle;
}

void freeLibrary(HINSTANCE module) {
    // Start errors lie below every handle that newInstance gives, so they find no entry. Library's
    // destructor relies on this after a failed load.
    LoadedModule* const entry = findLoaded(module);
    if (entry && --entry->uses == 0 && entry->module.onUnload)
        entry->module.onUnload();
}

// Adds no use: the handle holds only while somebody else keeps the module loaded.
HINSTANCE moduleHandle(std::string_view name) {
    const LoadedModule* const entry = findModule(name);
    return entry && entry->uses > 0 ? entry->handle : 0;
}

bool isModuleInstance(HINSTANCE instance) {
    return findLoaded(instance) != nullptr;
}

// The pointer leads into the table entry and ends with it; getProcAddress copies the function
// pointer out at once.
const std::any* detail::findExport(HINSTANCE module, std::string_view name) {
    if (const LoadedModule* const entry = findLoaded(module))
        for (const auto& [exported, function] : entry->module.exports)
            if (equalsNoCase(exported, name))
                return &function;
    return nullptr;
}

}
