// A desktop in a home of its own, for tests, benchmarks and fuzz targets.
#pragma once

#include "platform/desktop.h"
#include "platform/memory_network.h"
#include "platform/windows.h"
#include "shared/net_address.h"

#include <deque>

namespace norvessa::test {

/// A new, empty folder that is removed with this.
class TemporaryFolder {
public:
    TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    ~TemporaryFolder();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

/// A user id that is not the test's, who may write where everybody may.
constexpr uid_t anotherUser = 65534;
/// What another user may leave in a folder that everybody may write in: a link of theirs. Only root can.
bool plantLink(const std::filesystem::path& target, const std::filesystem::path& link);
/// Makes a folder that everybody may write in, as shared folders often are.
void makeSharedFolder(const std::filesystem::path& folder);

/// Another user who, in a folder that both may write in, exchanges two names of it as fast as they can, until
/// this ends or some seconds have passed.
class NameSwapper {
public:
    NameSwapper(const std::filesystem::path& one, const std::filesystem::path& other);
    NameSwapper(const NameSwapper&) = delete;
    ~NameSwapper();

private:
    static constexpr int longest = 30;
    std::string one_, other_;
    pid_t id_ = -1;
};

/// Keeps every box, and answers from a script, else harmlessly.
struct RecordedBoxes final : MessageBoxes {
    std::vector<Box> shown;
    std::deque<BoxAnswer> answers;
    int beeps = 0;

    BoxAnswer show(const Box& box) override;
    void beep() override { ++beeps; }
    std::vector<std::string> texts() const;
};

struct RecordedConsole final : Console {
    std::string output;
    std::string errors;

    void out(std::string_view text) override { output += text; }
    void error(std::string_view text) override { errors += text; }
};

enum class Backend { Simulated, Real };

/// The home holds the shipped defaults and is the current directory. The code that owns this is the root
/// task: sleepFor, waitUntil and pumpUntil let the other tasks run.
class TestDesktop {
public:
    explicit TestDesktop(Backend backend = Backend::Simulated, uint32_t seed = 1);

    /// Ends everything; describes the blocks that are left, or gives an empty text.
    std::string finish();

    TemporaryFolder home;
    RecordedBoxes* boxes = new RecordedBoxes;
    MemoryNetwork* net; ///< Null on the real back end.
    std::shared_ptr<RecordedConsole> console = std::make_shared<RecordedConsole>();
    Desktop desktop;
};

tagNETADDR address(std::string_view text);
/// Bytes written by hand, such as "30 0B 02 01".
Bytes hex(std::string_view digits);
/// Sets one key of an INI file in the home.
void setSetting(std::string_view file, std::string_view section, std::string_view key,
                std::string_view value);

/// A window of the current task that keeps the messages that it gets.
class Mailbox {
public:
    explicit Mailbox(std::string className = "Mailbox", std::string title = "");
    ~Mailbox() { destroyWindow(window); }

    /// Dispatches messages until one with that number has come, and takes it.
    std::optional<MSG> await(MessageId message, Millis timeout = 10min);

    std::deque<MSG> received;
    const HWND window;
};

}
