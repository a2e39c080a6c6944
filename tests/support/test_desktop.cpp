// The desktop of a test.
#include "support/test_desktop.h"

#include "platform/files.h"
#include "platform/ini.h"
#include "platform/memory.h"
#include "platform/shipped.h"
#include "platform/text.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/wait.h>

namespace norvessa::test {
namespace {

// A fixed start gives each run on the simulated back end the same time of day.
constexpr time_t virtualStart = 1700000000;

}

TemporaryFolder::TemporaryFolder() {
    // mkdtemp writes the chosen letters over the X's in this very string, so path_ is set only
    // afterwards.
    std::string name = std::filesystem::temp_directory_path() / "norvessa-XXXXXX";
    if (!::mkdtemp(name.data()))
        throw std::system_error(errno, std::generic_category(), name);
    path_ = name;
}

bool plantLink(const std::filesystem::path& target, const std::filesystem::path& link) {
    std::error_code error;
    std::filesystem::create_symlink(target, link, error);
    // lchown changes the owner of the link itself, not of its target. When it fails, the result is
    // false but the link stays.
    return !error && ::lchown(link.c_str(), anotherUser, anotherUser) == 0;
}

void makeSharedFolder(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    // Set separately because the umask would cut the mode given at creation. The sticky bit lets
    // only an entry's owner, the folder's owner or root rename or remove it.
    std::filesystem::permissions(folder, std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
}

// The paths become strings before the fork, so the child needs no allocation. It gives up its
// group before its user, since without root it could no longer change the group.
NameSwapper::NameSwapper(const std::filesystem::path& one, const std::filesystem::path& other)
    : one_(one), other_(other) {
    id_ = ::fork();
    if (id_ != 0)
        return;
    // Only system calls from here on: the test's other threads are not in this process. Nor are the
    // server's sockets, which it must be able to close.
    if (::close_range(3, ~0u, 0) != 0 || ::setresgid(anotherUser, anotherUser, anotherUser) != 0 ||
        ::setresuid(anotherUser, anotherUser, anotherUser) != 0)
        ::_exit(1);
    timespec now, end;
    ::clock_gettime(CLOCK_MONOTONIC, &end);
    // Ends the child by itself if the test dies before the destructor can kill it.
    end.tv_sec += longest;
    // RENAME_EXCHANGE swaps the two in one step, so there is no moment at which either name is
    // missing.
    do
        ::renameat2(AT_FDCWD, one_.c_str(), AT_FDCWD, other_.c_str(), RENAME_EXCHANGE);
    while (::clock_gettime(CLOCK_MONOTONIC, &now) == 0 && now.tv_sec < end.tv_sec);
    ::_exit(0);
}

NameSwapper::~NameSwapper() {
    ::kill(id_, SIGKILL);
    ::waitpid(id_, nullptr, 0);
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // Links are removed without being followed, so their targets outside survive. Errors are
    // dropped because a destructor must not throw.
    std::filesystem::remove_all(path_, ignored);
}

// The box is recorded before the script is consulted, so boxes beyond its end are kept too.
// Scripted answers are used up in order.
BoxAnswer RecordedBoxes::show(const Box& box) {
    shown.push_back(box);
    if (answers.empty())
        return box.harmlessAnswer();
    const BoxAnswer answer = answers.front();
    answers.pop_front();
    return answer;
}

std::vector<std::string> RecordedBoxes::texts() const {
    std::vector<std::string> result;
    for (const Box& box : shown)
        result.push_back(box.text);
    return result;
}

// The desktop takes ownership of the network and the boxes; net and boxes remain as plain pointers
// for the test to look through and must not be deleted. The real back end passes null for both
// clock and network.
TestDesktop::TestDesktop(Backend backend, uint32_t seed)
    : net(backend == Backend::Simulated ? new MemoryNetwork(seed) : nullptr),
      desktop({home.path(), net ? makeVirtualClock(virtualStart) : nullptr, std::unique_ptr<Network>(net),
               std::unique_ptr<MessageBoxes>(boxes)}) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (const std::error_code error = prepareHome(home.path()))
        throw std::system_error(error);
    setCurrentDirectory(homeDrive);
    setConsole(currentTask(), console);
}

std::string TestDesktop::finish() {
    // The desktop ends first, so that blocks which tasks free on their way out are not counted as
    // leaks.
    desktop.end();
    std::string leaks;
    for (const LiveBlock& block : liveBlocks())
        leaks += fmt::format("{} bytes, {} locks, from {}:{}\n", block.size, block.locks,
                             block.allocatedAt.file, block.allocatedAt.line);
    return leaks;
}

tagNETADDR address(std::string_view text) {
    // value() throws on text that does not parse, so a slip in a test shows at once.
    return tagNETADDR::parse(text).value();
}

Bytes hex(std::string_view digits) {
    return parseHex(digits).value();
}

void setSetting(std::string_view file, std::string_view section, std::string_view key,
                std::string_view value) {
    IniFile ini(file);
    ini.set(section, key, value);
    if (!ini.save())
        throw std::runtime_error(fmt::format("cannot write {}", file));
}

// The handler writes to received, which is declared before window and so exists when creation
// sends its first messages. WM_CREATE and WM_DESTROY are left out, so tests see only what came in
// between.
Mailbox::Mailbox(std::string className, std::string title)
    : window(createWindow({std::move(className), std::move(title), [this](const MSG& msg) {
                               if (msg.message != WM_CREATE && msg.message != WM_DESTROY)
                                   received.push_back(msg);
                               return 0;
                           }})) {}

std::optional<MSG> Mailbox::await(MessageId message, Millis timeout) {
    // Searches afresh each time, because messages that arrive during the pumping can invalidate a
    // deque's iterators.
    const auto find = [&] { return std::ranges::find(received, message, &MSG::message); };
    if (!pumpUntil([&] { return find() != received.end(); }, timeout))
        return std::nullopt;
    // Copied before the erase. Messages with other numbers stay for later calls; of several with
    // this number, the oldest goes first.
    const MSG msg = *find();
    received.erase(find());
    return msg;
}

}
