// A stack of its own that can be left and re-entered. Private to the platform.
#pragma once

#include <functional>
#include <memory>

namespace norvessa::inline platform {

class Fiber {
public:
    explicit Fiber(std::function<void()> body);
    /// The body must have returned.
    ~Fiber();

    /// Runs the body until it suspends or returns. Any other fiber may call this.
    void resume();
    /// Called by the body: goes back to whoever resumed it.
    void suspend();

private:
    struct Contexts;
    std::unique_ptr<Contexts> contexts_;
};

}
