// A map from texts to values: open addressing, double hashing, prime capacities.
#pragma once

#include "probeapi/probelnk.h"

#include <optional>
#include <string>
#include <vector>

struct c_hash {
public:
    explicit c_hash(int expectedSize, HASHPROC hash = nullptr);

    /// A key that is present keeps its value. False when there is no room.
    bool insert(const char* key, intptr_t value);
    /// The same, for a key that is absent: false too when it is present, without a word.
    bool insertNew(const char* key, intptr_t value);
    /// 0 when the key is absent.
    intptr_t find(const char* key) const;
    bool erase(const char* key);
    /// The key's value, which leaves the table, in one walk; 0 when the key is absent.
    intptr_t take(const char* key);
    /// Deleted slots lengthen every search. A table whose keys keep changing calls this before it inserts.
    void sweepWhenLittered();

    /// Calls visit(value, key) in slot order. It may change the table.
    template <class Visit>
    void forEach(Visit visit) const {
        for (size_t i = 0; i < slots_.size(); ++i)
            if (slots_[i].state == State::Occupied)
                visit(slots_[i].value, slots_[i].key.c_str());
    }

private:
    enum class State : uint8_t { Empty, Deleted, Occupied };
    struct Slot {
        std::string key;
        intptr_t value = 0;
        State state = State::Empty;
    };
    /// A key's way through the slots.
    struct Walk {
        int slot;
        int step;
        int capacity;
        void advance() { slot = (slot + step) % capacity; }
    };

    int capacity() const { return static_cast<int>(slots_.size()); }
    Walk walkFor(const char* key) const;
    std::optional<int> slotOf(const char* key) const;
    std::optional<int> placeFor(const char* key);
    bool put(const char* key, intptr_t value, bool mayBePresent);
    void vacate(int slot);
    bool grow();
    bool rebuild(int capacity);
    /// Moves the occupied slots of `from` into empty ones of this table.
    void placeAgain(std::vector<Slot>& from);

    HASHPROC hash_;
    std::vector<Slot> slots_;
    int seed_;
    int count_ = 0;
    int deleted_ = 0;
    int growths_ = 0;
};
