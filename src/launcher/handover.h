// How a later command reaches the running desktop: a local socket in the home, and the frames sent on it.
#pragma once

#include "platform/bytes.h"
#include "platform/clock.h"
#include "platform/descriptor.h"

#include <filesystem>
#include <optional>

namespace norvessa::launcher {

struct Command {
    std::string directory;
    std::vector<std::string> words; ///< The program's name, then its arguments.
};

/// A frame is its kind, a u32 length and that many bytes.
/// A desktop that is ending takes no command: it answers Busy, with the reason, and closes.
enum class FrameKind : uint8_t {
    Request = 'r',
    Accepted = 'a',
    Busy = 'b',
    Output = 'o',
    Error = 'e',
    Exit = 'x'
};

struct Frame {
    FrameKind kind;
    std::string content;
};

std::string encodeFrame(FrameKind kind, std::string_view content = "");
/// Removes the first frame from `received` once all of it is there.
std::optional<Frame> takeFrame(std::string& received);
std::string encodeCommand(const Command& command);
Command decodeCommand(std::string_view content);

/// The right to be the home's desktop, held until the descriptor closes or the process dies.
/// errno is EWOULDBLOCK when another process has it. With `create` false, a home that has never had a
/// desktop is left as it is, and errno is ENOENT.
Descriptor tryLockHome(const std::filesystem::path& home, bool create = true);
/// For the holder of that right. Replaces a socket that a killed desktop left.
Descriptor listenInHome(const std::filesystem::path& home);
void removeSocket(const std::filesystem::path& home);

struct HandOver {
    std::optional<int>
        status; ///< Nothing when no desktop took the command, or its status did not come in time.
    bool taken = false;
    std::string busy; ///< Why an ending desktop did not take it, as it said.
};
/// Has the running desktop run the command, relays its output and returns its exit status, waiting at most
/// `timeout` once the command is taken.
HandOver handOver(const std::filesystem::path& home, const Command& command, Millis timeout = forever);

}
