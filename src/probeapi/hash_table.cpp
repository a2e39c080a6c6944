// The hash table.
#include "probeapi/hash_table.h"

#include "probeapi/diagnostics.h"

#include <algorithm>
#include <utility>

using namespace norvessa::probeapi;

namespace {

constexpr int smallestExpectedSize = 10;
constexpr int slotsPerExpectedKey = 4;
constexpr int probeThatMayGrow = 10;
constexpr double growthFactor = 1.2;
constexpr int largestCapacity = 1 << 24;
constexpr int litteredShare = 8;

/// Capacities are any prime up to the first of these, then only these, then any prime again.
constexpr int sparsePrimes[] = {1009, 4133, 7639, 9437, 19087, 29153};
constexpr int firstSparse = *std::begin(sparsePrimes);
constexpr int lastSparse = *std::rbegin(sparsePrimes);

int primeFrom(int number, int direction) {
    for (int divisor = 2; divisor * divisor <= number; ++divisor)
        if (number % divisor == 0)
            return primeFrom(number + direction, direction);
    return number;
}

int capacityAbove(int size) {
    if (size < firstSparse)
        return primeFrom(size + 1, +1);
    return size < lastSparse ? *std::ranges::upper_bound(sparsePrimes, size) : primeFrom(size, +1);
}

int seedFor(int capacity) {
    if (capacity <= firstSparse)
        return primeFrom(capacity - 1, -1);
    return capacity <= lastSparse ? *std::prev(std::ranges::lower_bound(sparsePrimes, capacity))
                                  : primeFrom(capacity, -1);
}

int defaultHash(int capacity, const char* key, int seed) {
    constexpr int multiplierStep = 7;
    uint16_t sum = 0;
    for (auto multiplier = static_cast<uint16_t>(seed); *key; ++key, multiplier += multiplierStep)
        sum += static_cast<signed char>(*key) * multiplier;
    return sum % capacity;
}

}

c_hash::c_hash(int expectedSize, HASHPROC hash)
    : hash_(hash ? hash : defaultHash),
      slots_(capacityAbove(slotsPerExpectedKey * std::max(expectedSize, smallestExpectedSize))),
      seed_(seedFor(capacity())) {}

c_hash::Walk c_hash::walkFor(const char* key) const {
    const int start = static_cast<int>(static_cast<unsigned>(hash_(capacity(), key, seed_)) % slots_.size());
    const int longestStep = capacity() - 2;
    return {start, longestStep - start % longestStep, capacity()};
}

std::optional<int> c_hash::slotOf(const char* key) const {
    Walk walk = walkFor(key);
    for (int probe = 0; probe < capacity() && slots_[walk.slot].state != State::Empty;
         ++probe, walk.advance())
        if (slots_[walk.slot].state == State::Occupied && slots_[walk.slot].key == key)
            return walk.slot;
    return std::nullopt;
}

/// The slot that holds the key, or the one that it should go to.
std::optional<int> c_hash::placeFor(const char* key) {
    std::optional<int> reusable;
    Walk walk = walkFor(key);
    for (int probe = 0; probe < capacity(); ++probe) {
        const Slot& slot = slots_[walk.slot];
        if (slot.state == State::Empty)
            return reusable.value_or(walk.slot);
        if (slot.state == State::Occupied && slot.key == key)
            return walk.slot;
        if (slot.state == State::Deleted && !reusable && walk.slot != 0)
            reusable = walk.slot;
        if (probe == probeThatMayGrow && count_ > capacity() / 2 && grow()) {
            walk = walkFor(key);
            reusable.reset();
        } else {
            walk.advance();
        }
    }
    return reusable;
}

bool c_hash::insert(const char* key, intptr_t value) {
    return put(key, value, true);
}

bool c_hash::insertNew(const char* key, intptr_t value) {
    return put(key, value, false);
}

bool c_hash::put(const char* key, intptr_t value, bool mayBePresent) {
    const auto place = placeFor(key);
    if (!place)
        return fail("full") || fail(Fault::TableFull);
    const State before = slots_[*place].state;
    if (before == State::Occupied)
        return mayBePresent;
    slots_[*place] = {key, value, State::Occupied};
    deleted_ -= before == State::Deleted;
    ++count_;
    return true;
}

intptr_t c_hash::find(const char* key) const {
    const auto slot = slotOf(key);
    return slot ? slots_[*slot].value : 0;
}

void c_hash::vacate(int slot) {
    slots_[slot] = {.state = State::Deleted};
    --count_;
    ++deleted_;
}

bool c_hash::erase(const char* key) {
    const auto slot = slotOf(key);
    if (slot)
        vacate(*slot);
    return slot.has_value();
}

intptr_t c_hash::take(const char* key) {
    const auto slot = slotOf(key);
    if (!slot)
        return 0;
    const intptr_t value = slots_[*slot].value;
    vacate(*slot);
    return value;
}

void c_hash::sweepWhenLittered() {
    if (deleted_ <= capacity() / litteredShare)
        return;
    // At the same capacity the keys move out and back, and the slots stay: a large table would otherwise be
    // allocated and cleared again every few hundred requests.
    std::vector<Slot> kept;
    try {
        kept.reserve(count_);
    } catch (const std::bad_alloc&) {
        return;
    }
    for (Slot& slot : slots_) {
        if (slot.state == State::Occupied)
            kept.push_back(std::move(slot));
        slot = {};
    }
    deleted_ = 0;
    placeAgain(kept);
}

bool c_hash::grow() {
    const double size = capacity() * growthFactor * ++growths_;
    return size < largestCapacity && rebuild(capacityAbove(static_cast<int>(size)));
}

bool c_hash::rebuild(int capacity) {
    std::vector<Slot> old;
    try {
        old = std::exchange(slots_, std::vector<Slot>(capacity));
    } catch (const std::bad_alloc&) {
        return fail("Cannot grow c_hash object");
    }
    seed_ = seedFor(capacity);
    deleted_ = 0;
    placeAgain(old);
    return true;
}

void c_hash::placeAgain(std::vector<Slot>& from) {
    for (Slot& slot : from) {
        if (slot.state != State::Occupied)
            continue;
        Walk walk = walkFor(slot.key.c_str());
        while (slots_[walk.slot].state != State::Empty)
            walk.advance();
        slots_[walk.slot] = std::move(slot);
    }
}
