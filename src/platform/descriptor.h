// Host file descriptors: an owner, and a watch that lets the desktop sleep on one.
#pragma once

#include <functional>
#include <unistd.h>
#include <utility>

namespace norvessa::inline platform {

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor other) noexcept {
        std::swap(fd_, other.fd_);
        return *this;
    }
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_;
};

/// Calls `onEvent` each time the descriptor becomes readable (or writable, when asked), not again while it
/// stays so. The call comes from the scheduler and must not wait. Real clock only.
class DescriptorWatch {
public:
    DescriptorWatch(int fd, std::function<void()> onEvent, bool alsoWritable = false);
    DescriptorWatch(const DescriptorWatch&) = delete;
    ~DescriptorWatch();

private:
    int fd_;
};

}
