// The set of host descriptors that the desktop sleeps on. Private to the platform.
#pragma once

#include "platform/descriptor.h"
#include "platform/types.h"

#include <unordered_map>

namespace norvessa::inline platform {

class Poller {
public:
    Poller();

    void add(int fd, std::function<void()> onEvent, bool alsoWritable);
    void remove(int fd);
    /// Sleeps until an event or the time-out and runs the handlers; false when there was no event.
    bool poll(Millis timeout);
    /// Readable whenever poll has something to do.
    int descriptor() const { return epoll_.get(); }

private:
    Descriptor epoll_;
    std::unordered_map<int, std::function<void()>> handlers_;
};

}
