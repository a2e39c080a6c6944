// Fibers on Boost.Context, with each switch announced to AddressSanitizer.
#include "platform/fiber.h"

#include <boost/context/detail/fcontext.hpp>
#include <boost/context/protected_fixedsize_stack.hpp>

#if defined(__SANITIZE_ADDRESS__)
#define NORVESSA_ASAN
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NORVESSA_ASAN
#endif
#endif

#ifdef NORVESSA_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace norvessa::inline platform {
namespace {

// The bare jumps, because boost::context::fiber makes switches of its own that could not be announced.
using boost::context::detail::fcontext_t;
using boost::context::detail::jump_fcontext;
using boost::context::detail::make_fcontext;
using boost::context::detail::transfer_t;

/// Tasks lay out and paint widgets, which needs a roomy stack. Untouched pages cost nothing.
constexpr size_t stackSize = 2 << 20;

struct StackBounds {
    const void* bottom = nullptr;
    size_t size = 0;
};

#ifdef NORVESSA_ASAN
void startSwitch(void** fakeStack, StackBounds to) {
    __sanitizer_start_switch_fiber(fakeStack, to.bottom, to.size);
}
StackBounds finishSwitch(void* fakeStack) {
    StackBounds from;
    __sanitizer_finish_switch_fiber(fakeStack, &from.bottom, &from.size);
    return from;
}
void forgetStack(StackBounds stack) {
    __asan_unpoison_memory_region(stack.bottom, stack.size);
}
#else
void startSwitch(void**, StackBounds) {}
StackBounds finishSwitch(void*) {
    return {};
}
void forgetStack(StackBounds) {}
#endif

}

struct Fiber::Contexts {
    std::function<void()> body;
    boost::context::protected_fixedsize_stack allocator{stackSize};
    boost::context::stack_context stack = allocator.allocate();
    fcontext_t own = make_fcontext(stack.sp, stack.size, enter);
    fcontext_t resumer = nullptr;
    StackBounds resumerStack;

    StackBounds ownStack() const { return {static_cast<char*>(stack.sp) - stack.size, stack.size}; }

    static void enter(transfer_t from) {
        auto& self = *static_cast<Contexts*>(from.data);
        self.resumerStack = finishSwitch(nullptr);
        self.resumer = from.fctx;
        self.body();
        startSwitch(nullptr, self.resumerStack);
        jump_fcontext(self.resumer, nullptr);
    }
};

Fiber::Fiber(std::function<void()> body) : contexts_(new Contexts{std::move(body)}) {}

Fiber::~Fiber() {
    forgetStack(contexts_->ownStack());
    contexts_->allocator.deallocate(contexts_->stack);
}

void Fiber::resume() {
    void* fakeStack = nullptr;
    startSwitch(&fakeStack, contexts_->ownStack());
    contexts_->own = jump_fcontext(contexts_->own, contexts_.get()).fctx;
    finishSwitch(fakeStack);
}

void Fiber::suspend() {
    void* fakeStack = nullptr;
    startSwitch(&fakeStack, contexts_->resumerStack);
    contexts_->resumer = jump_fcontext(contexts_->resumer, nullptr).fctx;
    contexts_->resumerStack = finishSwitch(fakeStack);
}

}
