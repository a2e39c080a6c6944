// Other processes in tests: the suite's commands, independent peers, and a virtual display.
#pragma once

#include "support/test_desktop.h"

#include <map>

namespace norvessa::test {

/// build/bin/<name>, and a path below the build or the source folder.
std::string suiteCommand(std::string_view name);
std::filesystem::path buildPath(std::string_view relative);
std::filesystem::path sourcePath(std::string_view relative);

/// Tests `condition` every few milliseconds of real time. The desktop's tasks run meanwhile.
bool eventually(const std::function<bool()>& condition, Millis timeout = 20s);

/// A child process with its output in files. It is killed, by its id, when this goes.
class Process {
public:
    using Environment = std::map<std::string, std::string>;

    /// words[0] is a path, or a name on the PATH or among the unpacked peers. The child has no DISPLAY
    /// unless `environment` gives one. `directory` defaults to a temporary one.
    explicit Process(std::vector<std::string> words, const Environment& environment = {},
                     const std::filesystem::path& directory = {});
    Process(const Process&) = delete;
    ~Process();

    pid_t id() const { return id_; }
    bool running();
    void signal(int number);
    /// The exit status (128 + n for signal n), or -1 when it still runs after the time-out.
    int wait(Millis timeout = 60s);
    std::string output() const;
    std::string errors() const;
    /// For benchmarks: the processor time used so far, and the most memory held.
    double processorSeconds() const;
    double peakMegabytes() const;

private:
    TemporaryFolder files_;
    pid_t id_ = 0;
    std::optional<int> status_;
};

struct Finished {
    int status;
    std::string output;
    std::string errors;
};
Finished run(std::vector<std::string> words, const Process::Environment& environment = {},
             const std::filesystem::path& directory = {});

/// Moves this process into a new network namespace that has only loopback, where it may bind any port and
/// nothing can leave the machine. Call it before any socket is opened or Qt is started.
[[nodiscard]] bool enterNetworkNamespace();

/// Runs each line as "ip LINE", in one batch; with `inside`, in that namespace.
Finished runIp(const std::vector<std::string>& lines, const class LinkedNamespace* inside = nullptr);

/// A network namespace below this process's own, joined to it by a veth pair: `outside` is the end here,
/// `inside` the end there, both down and without addresses. Whatever runs in it goes when this does.
class LinkedNamespace {
public:
    LinkedNamespace(const std::string& outside, const std::string& inside);
    /// The command line that runs `words` in the namespace.
    std::vector<std::string> command(std::vector<std::string> words) const;

private:
    Process holder_;
};

/// An X server of its own.
class VirtualDisplay {
public:
    VirtualDisplay();
    const std::string& name() const { return name_; }
    Finished xdotool(std::vector<std::string> words) const;
    /// The id of a visible window whose title matches; empty when none appears.
    std::string awaitWindow(const std::string& titlePattern) const;
    /// The ids of the visible windows whose titles match, at this moment.
    std::vector<std::string> windows(const std::string& titlePattern) const;
    /// Asks the window to close as a window manager does, with WM_DELETE_WINDOW.
    bool close(const std::string& window) const;

private:
    Process server_;
    std::string name_;
};

}
