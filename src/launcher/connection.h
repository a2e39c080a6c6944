// The desktop's end of one later command's connection, which is that command's console.
#pragma once

#include "launcher/handover.h"
#include "platform/tasks.h"

namespace norvessa::launcher {

class Connection final : public Console {
public:
    explicit Connection(Descriptor socket);

    /// Waits for the command; nothing when the peer is another user or sends none.
    std::optional<Command> receiveCommand();
    /// The command was interrupted.
    bool gone() const { return gone_; }
    /// Sends the exit status. What programs print afterwards goes to the desktop's own streams.
    void finish(int status);
    bool flushed() const { return unsent_.empty() || gone_; }
    void close();

    void out(std::string_view text) override { relay(FrameKind::Output, stdout, text); }
    void error(std::string_view text) override { relay(FrameKind::Error, stderr, text); }
    void send(FrameKind kind, std::string_view content = "");

private:
    void relay(FrameKind kind, std::FILE* fallback, std::string_view text);
    void transfer();

    Descriptor socket_;
    std::optional<DescriptorWatch> watch_;
    std::string received_;
    std::string unsent_; ///< A slow reader must not hold up the desktop.
    bool gone_ = false;
    bool finished_ = false;
};

}
