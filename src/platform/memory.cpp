// The heap of global blocks.
#include "platform/memory.h"

#include "platform/tasks.h"

#include <unordered_map>

namespace norvessa::inline platform {
namespace {

constexpr size_t largestBlock = 64 << 20;
constexpr HGLOBAL lastUsableHandle = 0xFFFE;

struct Block {
    Bytes bytes;
    SourcePlace allocatedAt;
    std::vector<HGLOBAL> attached;
    int locks = 0;
    bool freed = false; ///< Its bytes are kept until the last lock has gone.
};

struct Heap {
    std::unordered_map<HGLOBAL, Block> blocks;
    HGLOBAL last = 0;
};

Block* find(HGLOBAL handle) {
    if (handle == 0)
        return nullptr;
    auto& blocks = desktopState<Heap>().blocks;
    const auto found = blocks.find(handle);
    return found == blocks.end() ? nullptr : &found->second;
}

Block* findLive(HGLOBAL handle) {
    Block* const block = find(handle);
    return block && !block->freed ? block : nullptr;
}

}

HGLOBAL globalAlloc(size_t size, SourcePlace place) {
    Heap& heap = desktopState<Heap>();
    if (size == 0 || size > largestBlock || heap.blocks.size() == lastUsableHandle)
        return 0;
    do // Handles are not reused at once, so a stale one names nothing.
        heap.last = heap.last % lastUsableHandle + 1;
    while (heap.blocks.contains(heap.last));
    heap.blocks.emplace(heap.last, Block{Bytes(size), place});
    return heap.last;
}

bool globalFree(HGLOBAL handle) {
    Block* const block = findLive(handle);
    if (!block)
        return false;
    block->freed = true;
    for (const HGLOBAL part : std::exchange(block->attached, {}))
        globalFree(part);
    if (block->locks == 0)
        desktopState<Heap>().blocks.erase(handle);
    return true;
}

size_t globalSize(HGLOBAL handle) {
    const Block* const block = findLive(handle);
    return block ? block->bytes.size() : 0;
}

ByteSpan globalLock(HGLOBAL handle) {
    Block* const block = findLive(handle);
    if (!block)
        return {};
    ++block->locks;
    return block->bytes;
}

bool globalUnlock(HGLOBAL handle) {
    Block* const block = find(handle);
    if (!block || block->locks == 0)
        return false;
    const bool stillLocked = --block->locks > 0;
    if (!stillLocked && block->freed)
        desktopState<Heap>().blocks.erase(handle);
    return stillLocked;
}

void attachBlock(HGLOBAL owner, HGLOBAL part) {
    if (Block* const block = findLive(owner))
        block->attached.push_back(part);
    else
        globalFree(part);
}

void moveAttachments(HGLOBAL from, HGLOBAL to) {
    if (Block* const block = findLive(from))
        for (const HGLOBAL part : std::exchange(block->attached, {}))
            attachBlock(to, part);
}

std::vector<LiveBlock> liveBlocks() {
    std::vector<LiveBlock> list;
    for (const auto& [handle, block] : desktopState<Heap>().blocks)
        list.push_back({handle, block.bytes.size(), block.locks, block.allocatedAt});
    return list;
}

}
