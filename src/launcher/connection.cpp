// The desktop's end of one later command's connection.
#include "launcher/connection.h"

#include <sys/socket.h>

namespace norvessa::launcher {

// The watch and each send meet in transfer, which reads what has arrived into received_ and writes
// what it can from unsent_. The watch's callback holds this, so the object must stay at one
// address.
Connection::Connection(Descriptor socket) : socket_(std::move(socket)) {
    watch_.emplace(
        socket_.get(), [this] { transfer(); }, true);
}

std::optional<Command> Connection::receiveCommand() {
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(socket_.get(), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid != ::geteuid())
        return std::nullopt;
    std::optional<Frame> request;
    // The buffer is tried before gone_, so a request that arrives together with the hang-up still
    // counts.
    waitUntil([&] { return request || (request = takeFrame(received_)) || gone_; }, 10s);
    if (!request || request->kind != FrameKind::Request)
        return std::nullopt;
    const Command command = decodeCommand(request->content);
    return command.words.empty() ? std::nullopt : std::optional(command);
}

void Connection::transfer() {
    char buffer[4096];
    ssize_t count;
    while ((count = ::read(socket_.get(), buffer, sizeof buffer)) > 0)
        received_.append(buffer, count);
    // End of file, or an error other than an empty socket, ends the connection for good.
    gone_ = gone_ || count == 0 || errno != EAGAIN;
    // A short send leaves its tail in unsent_ for the next call.
    while (!flushed() && (count = ::send(socket_.get(), unsent_.data(), unsent_.size(), MSG_NOSIGNAL)) > 0)
        unsent_.erase(0, count);
}

void Connection::send(FrameKind kind, std::string_view content) {
    unsent_ += encodeFrame(kind, content);
    transfer();
}

void Connection::relay(FrameKind kind, std::FILE* fallback, std::string_view text) {
    if (!finished_ && !gone_)
        return send(kind, text);
    std::fwrite(text.data(), 1, text.size(), fallback);
    std::fflush(fallback);
}

void Connection::finish(int status) {
    // The flag is set first, so a second call sends no second Exit.
    if (!std::exchange(finished_, true))
        send(FrameKind::Exit, std::to_string(status));
}

void Connection::close() {
    gone_ = true;
    // The watch goes before the descriptor it was made with.
    watch_.reset();
    socket_ = Descriptor();
}

}
