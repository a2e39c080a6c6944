// Global memory: zero-filled blocks with 16-bit handles that any task can use.
#pragma once

#include "platform/bytes.h"
#include "platform/types.h"

#include <optional>
#include <utility>

namespace norvessa::inline platform {

/// The place in the source that called: as a default argument, `{}` names the caller.
struct SourcePlace {
    SourcePlace(const char* file = __builtin_FILE(), int line = __builtin_LINE()) : file(file), line(line) {}
    const char* file;
    int line;
};

/// 0 when the size is 0 or unreasonable, or the handles have run out.
[[nodiscard]] HGLOBAL globalAlloc(size_t size, SourcePlace place = {});
/// Frees the block and those attached to it. False for a handle that names no block.
bool globalFree(HGLOBAL handle);
/// 0 for a handle that names no block.
size_t globalSize(HGLOBAL handle);
/// The block's bytes, empty for a handle that names none. They stay valid until the matching unlock, even
/// if the block is freed meanwhile. Prefer Locked.
[[nodiscard]] ByteSpan globalLock(HGLOBAL handle);
/// True while other locks remain.
bool globalUnlock(HGLOBAL handle);
/// For a library's callers outside the suite: the block's bytes and, when `size` is not null, their number;
/// null for a handle that names no block.
inline void* globalLockForCaller(HGLOBAL handle, uint32_t* size) {
    const ByteSpan bytes = globalLock(handle);
    if (size)
        *size = static_cast<uint32_t>(bytes.size());
    return bytes.empty() ? nullptr : bytes.data();
}

/// From now on `part` is freed together with `owner`. A copy of the owner's bytes owns nothing.
void attachBlock(HGLOBAL owner, HGLOBAL part);
/// Hands everything attached to `from` over to `to`.
void moveAttachments(HGLOBAL from, HGLOBAL to);

struct LiveBlock {
    HGLOBAL handle;
    size_t size;
    int locks;
    SourcePlace allocatedAt;
};
std::vector<LiveBlock> liveBlocks();

/// A lock on a block for as long as this lives.
class Locked {
public:
    explicit Locked(HGLOBAL handle = 0) : bytes_(globalLock(handle)), handle_(bytes_.empty() ? 0 : handle) {}
    Locked(Locked&& other) noexcept
        : bytes_(std::exchange(other.bytes_, {})), handle_(std::exchange(other.handle_, 0)) {}
    Locked& operator=(Locked other) noexcept {
        std::swap(bytes_, other.bytes_);
        std::swap(handle_, other.handle_);
        return *this;
    }
    ~Locked() { globalUnlock(handle_); }

    explicit operator bool() const { return handle_ != 0; }
    HGLOBAL handle() const { return handle_; }
    ByteSpan bytes() const { return bytes_; }

    /// The packed record at `offset`, or null when the block is too short for it.
    template <Record T>
    T* as(size_t offset = 0) const {
        return holds(bytes_, offset, sizeof(T)) ? reinterpret_cast<T*>(bytes_.data() + offset) : nullptr;
    }
    /// As many whole packed records as the block holds from `offset` on.
    template <Record T>
    std::span<T> asArray(size_t offset = 0) const {
        return as<T>(offset) ? std::span(as<T>(offset), (bytes_.size() - offset) / sizeof(T))
                             : std::span<T>();
    }

private:
    ByteSpan bytes_;
    HGLOBAL handle_;
};

/// Owns a block. Handing it to another task is an explicit release().
class GlobalBlock {
public:
    explicit GlobalBlock(HGLOBAL adopted = 0) : handle_(adopted) {}
    GlobalBlock(GlobalBlock&& other) noexcept : handle_(other.release()) {}
    GlobalBlock& operator=(GlobalBlock other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    ~GlobalBlock() { globalFree(handle_); }

    static GlobalBlock allocate(size_t size, SourcePlace place = {}) {
        return GlobalBlock(globalAlloc(size, place));
    }
    static GlobalBlock copyOf(ByteView bytes, SourcePlace place = {}) {
        GlobalBlock block = allocate(bytes.size(), place);
        ByteWriter(block.lock().bytes()).bytes(bytes);
        return block;
    }

    explicit operator bool() const { return handle_ != 0; }
    HGLOBAL handle() const { return handle_; }
    Locked lock() const { return Locked(handle_); }
    [[nodiscard]] HGLOBAL release() { return std::exchange(handle_, 0); }

private:
    HGLOBAL handle_;
};

/// A copy of the record that a block starts with.
template <Record T>
std::optional<T> readBlock(HGLOBAL handle) {
    const Locked block(handle);
    return block.as<T>() ? std::optional(*block.as<T>()) : std::nullopt;
}

}
