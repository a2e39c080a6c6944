// Other processes in tests.
#include "support/process.h"

#include "platform/files.h"
#include "platform/text.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <fstream>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

namespace norvessa::test {
namespace {

namespace fs = std::filesystem;

// The copy that dup2 makes lacks the close-on-exec flag, so it lives on in the new program while
// the descriptor from open closes there.
void redirect(int fd, const fs::path& file, int flags) {
    ::dup2(::open(file.c_str(), flags | O_CLOEXEC, 0600), fd);
}

/// The peers are unpacked, not installed, so they and their library are found through the environment.
void preparePeers(const fs::path& scratch) {
    const fs::path peers = sourcePath("build/peers/usr");
    ::setenv("PATH", fmt::format("{}:/usr/sbin:/sbin:{}/sbin", std::getenv("PATH"), peers.string()).c_str(),
             1);
    // With an error code, a missing folder gives an empty loop instead of an exception.
    std::error_code ignored;
    for (const auto& folder : fs::directory_iterator(peers / "lib", ignored))
        if (contains(folder.path().filename().native(), "-linux-"))
            ::setenv("LD_LIBRARY_PATH", folder.path().c_str(), 1);
    ::setenv("MIBS", "", 1);
    ::setenv("SNMP_PERSISTENT_DIR", scratch.c_str(), 1);
    fs::create_directory(scratch / "cert_indexes", ignored);
}

}

fs::path buildPath(std::string_view relative) {
    return fs::path(NORVESSA_BUILD_DIR) / relative;
}

fs::path sourcePath(std::string_view relative) {
    return fs::path(NORVESSA_SOURCE_DIR) / relative;
}

std::string suiteCommand(std::string_view name) {
    return buildPath("bin") / name;
}

// The condition is tested before the deadline, so it gets at least one test even with a zero
// time-out, and one more after the last pause.
bool eventually(const std::function<bool()>& condition, Millis timeout) {
    // The deadline is on the machine's steady clock, so neither a virtual clock nor a change of
    // the system time moves it.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        pumpUntil([] { return false; }, 5ms);
    }
    return true;
}

// The fork happens while id_ is initialised. files_ is declared earlier, so the folder exists by
// then and both processes know its path.
Process::Process(std::vector<std::string> words, const Environment& environment, const fs::path& directory)
    : id_(::fork()) {
    if (id_ < 0)
        throw std::system_error(errno, std::generic_category(), "fork");
    // The parent does not wait for the exec, so a program that cannot be started shows up as
    // status 127 and not as an exception. All that follows runs in the child.
    if (id_ > 0)
        return;
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    redirect(STDIN_FILENO, "/dev/null", O_RDONLY);
    redirect(STDOUT_FILENO, files_.path() / "out", O_WRONLY | O_CREAT);
    redirect(STDERR_FILENO, files_.path() / "err", O_WRONLY | O_CREAT);
    // A relative path in words[0] is therefore resolved against the new directory, not the test's.
    fs::current_path(directory.empty() ? files_.path() : directory);
    ::unsetenv("DISPLAY");
    ::unsetenv("QT_QPA_PLATFORM");
    // Comes before the caller's environment, so that the caller's values win over these and over
    // the unset ones.
    preparePeers(files_.path());
    for (const auto& [name, value] : environment)
        ::setenv(name.c_str(), value.c_str(), 1);
    // execvp wants a null-terminated array of writable strings. The pointers lead into words,
    // which this process holds by value.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execvp(argv[0], argv.data());
    // Reached only when the exec fails; the message lands in the err file. _exit runs no
    // destructors, so the child does not remove the folder that the parent still uses.
    std::perror(argv[0]);
    ::_exit(127);
}

// The blocking wait after SIGKILL leaves no zombie, and it ends before files_ is destroyed, so the
// child is gone when its folder is removed. A stored status means that the child has already been
// reaped.
Process::~Process() {
    signal(SIGKILL);
    if (!status_)
        ::waitpid(id_, nullptr, 0);
}

// waitpid reports the end of a child just once, so the result is kept and not asked for again. A
// normal exit gives its own code; death by SIGKILL gives 128 + 9 = 137.
bool Process::running() {
    if (int status = 0; !status_ && ::waitpid(id_, &status, WNOHANG) == id_)
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return !status_;
}

// The id stays reserved until the child is reaped, and running() tells whether that has happened.
// Without this test, a signal could reach a stranger that got the same id.
void Process::signal(int number) {
    if (running())
        ::kill(id_, number);
}

// A time-out does not end the child: it runs on, and wait may be called again.
int Process::wait(Millis timeout) {
    eventually([this] { return !running(); }, timeout);
    return status_.value_or(-1);
}

// Gives what has been written so far, so it can be polled while the child runs.
std::string Process::output() const {
    return readHostFile(files_.path() / "out").value_or("");
}

std::string Process::errors() const {
    return readHostFile(files_.path() / "err").value_or("");
}

// Gives 0 when the process has no clock to read, as after it has been reaped.
double Process::processorSeconds() const {
    clockid_t clock{};
    timespec used{};
    if (::clock_getcpuclockid(id_, &clock) == 0)
        ::clock_gettime(clock, &used);
    return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
}

// The kernel gives this peak in kB, so 51200 becomes 50. Call it while the child runs, since the
// figure goes with its memory.
double Process::peakMegabytes() const {
    constexpr std::string_view label = "VmHWM:";
    const std::string status = readHostFile(fmt::format("/proc/{}/status", id_)).value();
    return leadingNumber(status.substr(status.find(label) + label.size())) / 1024.0;
}

Finished run(std::vector<std::string> words, const Process::Environment& environment,
             const fs::path& directory) {
    Process process(std::move(words), environment, directory);
    // Braces are evaluated from left to right, so the wait is over before the files are read.
    // After a time-out the status is -1 and the texts are what came until then; the child is
    // killed on return.
    return {process.wait(), process.output(), process.errors()};
}

bool enterNetworkNamespace() {
    // This first try needs privilege. Without it, a new user namespace gives this process the
    // right to have its own network.
    if (::unshare(CLONE_NEWNET) != 0) {
        // Read before the second unshare: in a user namespace without a map, both calls would give
        // the overflow id.
        const uid_t user = ::geteuid();
        const gid_t group = ::getegid();
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
            return false;
        // The kernel refuses an unprivileged gid_map until setgroups is denied, so this must come
        // first. The maps make the present user root inside: "0 1000 1" shows user 1000 as 0.
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << fmt::format("0 {} 1", user);
        std::ofstream("/proc/self/gid_map") << fmt::format("0 {} 1", group);
    }
    // Loopback is down in a new namespace.
    return run({"ip", "link", "set", "lo", "up"}).status == 0;
}

Finished runIp(const std::vector<std::string>& lines, const LinkedNamespace* inside) {
    const TemporaryFolder folder;
    const fs::path batch = folder.path() / "batch";
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    if (!replaceHostFile(batch, text))
        return {-1, "", "cannot write " + batch.string()};
    std::vector<std::string> words{"ip", "-batch", batch};
    return run(inside ? inside->command(words) : words);
}

// A network namespace lives as long as a process is in it, and the sleeping holder is that
// process.
LinkedNamespace::LinkedNamespace(const std::string& outside, const std::string& inside)
    : holder_({"unshare", "--net", "sleep", "3600"}) {
    const auto ownNamespace = [](pid_t process) {
        std::error_code error;
        return fs::read_symlink(fmt::format("/proc/{}/ns/net", process), error);
    };
    // The holder starts out in this process's namespace and leaves it a little later. Before that,
    // its id would name the wrong namespace, and both ends of the pair would land here.
    if (!eventually([&] { return ownNamespace(holder_.id()) != ownNamespace(::getpid()); }))
        throw std::runtime_error("no namespace: " + holder_.errors());
    const Finished link = run({"ip", "link", "add", outside, "type", "veth", "peer", "name", inside, "netns",
                               std::to_string(holder_.id())});
    if (link.status != 0 || runIp({"link set lo up"}, this).status != 0)
        throw std::runtime_error("no veth pair: " + link.errors);
}

std::vector<std::string> LinkedNamespace::command(std::vector<std::string> words) const {
    // The "--" ends nsenter's own options, so that those in `words` reach the command.
    words.insert(words.begin(), {"nsenter", "--target", std::to_string(holder_.id()), "--net", "--"});
    return words;
}

VirtualDisplay::VirtualDisplay()
    : server_({"Xvfb", "-displayfd", "1", "-screen", "0", "1280x900x24", "-nolisten", "tcp", "-nolisten",
               "unix", "-noreset"}) {
    // With -displayfd, Xvfb picks a free display and writes its number to standard output once it
    // is ready. The newline shows that the number is complete: "99" and a newline become ":99".
    if (!eventually([this] { return server_.output().ends_with('\n'); }))
        throw std::runtime_error("Xvfb did not start: " + server_.errors());
    name_ = fmt::format(":{}", trim(server_.output()));
}

Finished VirtualDisplay::xdotool(std::vector<std::string> words) const {
    words.insert(words.begin(), "xdotool");
    return run(std::move(words), {{"DISPLAY", name_}});
}

std::string VirtualDisplay::awaitWindow(const std::string& titlePattern) const {
    std::vector<std::string> ids;
    // Each test stores what it found, so the ids used below are those of the last search.
    eventually([&] { return !(ids = windows(titlePattern)).empty(); });
    return ids.empty() ? "" : ids.front();
}

std::vector<std::string> VirtualDisplay::windows(const std::string& titlePattern) const {
    return splitWords(xdotool({"search", "--onlyvisible", "--name", titlePattern}).output);
}

bool VirtualDisplay::close(const std::string& window) const {
    const auto id = parseNumber<xcb_window_t>(window);
    // xcb_connect gives an object even when it fails, so the error is asked for separately and the
    // object is released either way.
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)> connection(
        xcb_connect(name_.c_str(), nullptr), xcb_disconnect);
    if (!id || xcb_connection_has_error(connection.get()))
        return false;
    const auto atom = [&](std::string_view name) {
        const std::unique_ptr<xcb_intern_atom_reply_t, void (*)(void*)> reply(
            xcb_intern_atom_reply(connection.get(),
                                  xcb_intern_atom(connection.get(), 0, name.size(), name.data()), nullptr),
            std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    };
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    // The data are 32-bit items, which the server needs to know for clients of another byte order.
    event.format = 32;
    event.window = *id;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    if (event.type == XCB_ATOM_NONE || event.data.data32[0] == XCB_ATOM_NONE)
        return false;
    // With no mask, the event goes to the client that made the window.
    const std::unique_ptr<xcb_generic_error_t, void (*)(void*)> error(
        xcb_request_check(connection.get(),
                          xcb_send_event_checked(connection.get(), 0, *id, XCB_EVENT_MASK_NO_EVENT,
                                                 reinterpret_cast<const char*>(&event))),
        std::free);
    // The check waits for the server's reply. True means that the event was accepted, not that the
    // window has closed.
    return !error;
}

}
