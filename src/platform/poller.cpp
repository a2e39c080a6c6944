// The set of host descriptors that the desktop sleeps on.
#include "platform/kernel.h"

#include <sys/epoll.h>

namespace norvessa::inline platform {

// Keeps an epoll set and a map from descriptor to handler in step: add fills both, remove clears
// both, and poll sleeps in epoll_wait and runs the handler of each reported descriptor. A
// DescriptorWatch ties one entry of the kernel's poller to its own lifetime.
Poller::Poller() : epoll_(epoll_create1(EPOLL_CLOEXEC)) {}

void Poller::add(int fd, std::function<void()> onEvent, bool alsoWritable) {
    // Edge-triggered: new activity is reported once, not for as long as data lies unread, so the
    // handler has to remember it.
    epoll_event event{.events = EPOLLIN | EPOLLET | (alsoWritable ? EPOLLOUT : 0u), .data = {.fd = fd}};
    epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, fd, &event);
    handlers_[fd] = std::move(onEvent);
}

void Poller::remove(int fd) {
    epoll_ctl(epoll_.get(), EPOLL_CTL_DEL, fd, nullptr);
    handlers_.erase(fd);
}

bool Poller::poll(Millis timeout) {
    constexpr int batch = 64;
    epoll_event events[batch];
    // Negative time-outs become 0 and long ones are cut to an hour: 2h can return false after
    // 3600000 ms.
    const int limit =
        timeout == forever ? -1 : static_cast<int>(std::clamp<Millis>(timeout, 0ms, 1h).count());
    const int count = epoll_wait(epoll_.get(), events, batch, limit);
    for (int i = 0; i < count; ++i) {
        // Looked up afresh for each event, as an earlier handler of the batch may have removed
        // this descriptor.
        const int fd = events[i].data.fd;
        if (const auto found = handlers_.find(fd); found != handlers_.end())
            std::function(found->second)(); // A copy: the handler may end its own watch.
    }
    return count > 0;
}

DescriptorWatch::DescriptorWatch(int fd, std::function<void()> onEvent, bool alsoWritable) : fd_(fd) {
    kernel().poller.add(fd, std::move(onEvent), alsoWritable);
}

DescriptorWatch::~DescriptorWatch() {
    kernel().poller.remove(fd_);
}

}
