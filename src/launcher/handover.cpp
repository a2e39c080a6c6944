// The desktop's socket and the client side of a hand-over.
#include "launcher/handover.h"

#include "platform/text.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace norvessa::launcher {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view socketName = "desktop.socket";

/// Calls bind or connect. A home's path may be too long for a socket address, so it goes by descriptor.
Descriptor openSocket(const fs::path& home, int flags, int (*call)(int, const sockaddr*, socklen_t)) {
    // The folder must stay open until the call returns, because the address leads through its
    // descriptor. With descriptor 5 the path is /proc/self/fd/5/desktop.socket, 30 characters
    // however deep the home lies.
    const Descriptor folder(::open(home.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0));
    sockaddr_un address{.sun_family = AF_UNIX};
    fmt::format_to_n(address.sun_path, sizeof address.sun_path - 1, "/proc/self/fd/{}/{}", folder.get(),
                     socketName);
    const bool done = call(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    return done ? std::move(socket) : Descriptor();
}

/// Nothing when the socket closes, or `deadline` (on the steady clock) passes first.
std::optional<Frame> readFrame(const Descriptor& socket, std::string& received,
                               std::chrono::steady_clock::time_point deadline) {
    for (char buffer[16384];;) {
        // One read can bring several frames, so the buffer is tried before the socket. What is
        // left over stays in received, and the caller must pass the same string each time.
        if (auto frame = takeFrame(received))
            return frame;
        if (deadline != std::chrono::steady_clock::time_point::max()) {
            // Rounded up, so that 0.4 ms left polls for 1 ms. Giving up before the deadline would
            // make handOver take a timeout for a desktop that ended.
            const auto left = std::chrono::ceil<Millis>(deadline - std::chrono::steady_clock::now());
            pollfd readable{.fd = socket.get(), .events = POLLIN};
            if (left <= 0ms || ::poll(&readable, 1, static_cast<int>(left.count())) <= 0)
                return std::nullopt;
        }
        const ssize_t count = ::read(socket.get(), buffer, sizeof buffer);
        if (count <= 0)
            return std::nullopt;
        received.append(buffer, count);
    }
}

}

std::string encodeFrame(FrameKind kind, std::string_view content) {
    // An Exit with content "0" takes six bytes: the kind, four for the length 1, and the digit.
    return std::string(asText(ByteWriter().record(kind).u32(content.size()).bytes(asBytes(content)).data()));
}

std::optional<Frame> takeFrame(std::string& received) {
    ByteReader reader(asBytes(received));
    // The braces fix the order of evaluation, so the kind is read before the length. An incomplete
    // frame leaves received untouched for the next try.
    Frame frame{reader.record<FrameKind>(), std::string(asText(reader.bytes(reader.u32())))};
    if (!reader.ok())
        return std::nullopt;
    received.erase(0, reader.position());
    return frame;
}

std::string encodeCommand(const Command& command) {
    // Neither a path nor a program argument can hold a NUL, so it separates them without escaping.
    // The separator needs its explicit length, as a plain literal would count as empty.
    return command.directory + '\0' + fmt::format("{}", fmt::join(command.words, std::string_view("\0", 1)));
}

Command decodeCommand(std::string_view content) {
    // Content without a NUL is a directory and no words, which receiveCommand turns away.
    const auto pieces = split(content, '\0');
    return {pieces.front(), {pieces.begin() + 1, pieces.end()}};
}

Descriptor tryLockHome(const fs::path& home, bool create) {
    Descriptor lock(
        ::open((home / "desktop.lock").c_str(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), 0600));
    return lock && ::flock(lock.get(), LOCK_EX | LOCK_NB) == 0 ? std::move(lock) : Descriptor();
}

void removeSocket(const fs::path& home) {
    ::unlink((home / socketName).c_str());
}

Descriptor listenInHome(const fs::path& home) {
    // bind fails while the name exists, even when nobody listens on it.
    removeSocket(home);
    Descriptor socket = openSocket(home, SOCK_NONBLOCK, ::bind);
    // The mode is set before listen, and until then connections are refused, so none gets in under
    // the wider mode.
    const bool ready =
        socket && ::chmod((home / socketName).c_str(), 0600) == 0 && ::listen(socket.get(), SOMAXCONN) == 0;
    return ready ? std::move(socket) : Descriptor();
}

HandOver handOver(const fs::path& home, const Command& command, Millis timeout) {
    using Clock = std::chrono::steady_clock;
    const Descriptor socket = openSocket(home, 0, ::connect);
    const std::string request = encodeFrame(FrameKind::Request, encodeCommand(command));
    std::string received;
    if (!socket || ::send(socket.get(), request.data(), request.size(), MSG_NOSIGNAL) != std::ssize(request))
        return {};
    // The wait for this answer has no limit; the timeout starts once the command is taken.
    const auto answer = readFrame(socket, received, Clock::time_point::max());
    // A connection closed without an answer also returns taken as false, but with busy empty.
    if (!answer || answer->kind == FrameKind::Busy)
        return {.busy = answer ? answer->content : ""};
    const auto deadline = timeout == forever ? Clock::time_point::max() : Clock::now() + timeout;
    while (const auto frame = readFrame(socket, received, deadline)) {
        if (frame->kind == FrameKind::Exit)
            return {.status = leadingNumber(frame->content), .taken = true};
        std::FILE* const stream = frame->kind == FrameKind::Output ? stdout : stderr;
        std::fwrite(frame->content.data(), 1, frame->content.size(), stream);
        std::fflush(stream);
    }
    // The loop ends without an Exit either at the deadline or when the socket closes, and the
    // clock tells which. A timeout leaves status empty while the program may still be running.
    if (Clock::now() >= deadline)
        return {.taken = true};
    std::fputs("norvessa: the desktop ended before the program did\n", stderr);
    return {.status = 1, .taken = true};
}

}
