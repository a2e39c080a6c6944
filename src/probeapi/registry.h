// Records that are found by a text, in a hash table that shares their ownership.
#pragma once

#include "probeapi/hash_table.h"

#include <memory>

namespace norvessa::probeapi {

/// Whoever works on a record holds its pointer, so a callback may take it out meanwhile.
template <class Record>
class Registry {
public:
    using Pointer = std::shared_ptr<Record>;

    explicit Registry(int expectedSize, HASHPROC hash = nullptr) : table_(expectedSize, hash) {}
    Registry(const Registry&) = delete;
    ~Registry() {
        table_.forEach([](intptr_t value, const char*) { delete entryOf(value); });
    }

    /// False when the key is taken.
    [[nodiscard]] bool add(const std::string& key, Pointer record) {
        table_.sweepWhenLittered();
        auto entry = std::make_unique<Pointer>(std::move(record));
        if (!table_.insertNew(key.c_str(), reinterpret_cast<intptr_t>(entry.get())))
            return false;
        return entry.release() != nullptr;
    }
    Pointer find(const std::string& key) const {
        const Pointer* const entry = entryOf(table_.find(key.c_str()));
        return entry ? *entry : nullptr;
    }
    Pointer take(const std::string& key) {
        const std::unique_ptr<Pointer> entry(entryOf(table_.take(key.c_str())));
        return entry ? std::move(*entry) : nullptr;
    }
    std::vector<Pointer> all() const {
        std::vector<Pointer> records;
        table_.forEach([&](intptr_t value, const char*) { records.push_back(*entryOf(value)); });
        return records;
    }

private:
    static Pointer* entryOf(intptr_t value) { return reinterpret_cast<Pointer*>(value); }

    c_hash table_;
};

}
