// The exported hash table.
#include "probeapi/probelnk.h"

#include <gmock/gmock.h>
#include <random>

namespace {

using Table = std::unique_ptr<c_hash, decltype(&_C_HASH_FREE)>;
using Content = std::vector<std::pair<std::string, intptr_t>>;

Content contentOf(const Table& table) {
    Content content;
    const auto visit = [](intptr_t value, const char* key, intptr_t into) {
        reinterpret_cast<Content*>(into)->emplace_back(key, value);
    };
    _C_HASH_FOREACH(table.get(), visit, reinterpret_cast<intptr_t>(&content));
    return content;
}

TEST(ProbeHash, CapacitiesAndSeedsFollowThePrimes) {
    static std::map<int, int> seeds;
    const auto colliding = [](int capacity, const char*, int seed) { return (seeds[capacity] = seed) * 0; };
    for (const int16_t size : {40, 53, 253, 8000})
        _C_HASH_FIND(Table(_C_HASH_INIT(size, colliding), _C_HASH_FREE).get(), "");
    const Table growing(_C_HASH_INIT(0, colliding), _C_HASH_FREE);
    for (int key = 0; key < 100; ++key)
        _C_HASH_INSERT(growing.get(), std::to_string(key).c_str(), 1);
    EXPECT_EQ(seeds, (std::map<int, int>{{41, 37},
                                         {53, 47},
                                         {131, 127},
                                         {163, 157},
                                         {223, 211},
                                         {479, 467},
                                         {4133, 1009},
                                         {32003, 32003}}));
}

TEST(ProbeHash, TheDefaultHashTakesBytesAsSigned) {
    // Of 41 slots with seed 37: 97 * 37 gives 22, 98 * 37 gives 18, 65536 - 23 * 37 gives 28.
    const Table table(_C_HASH_INIT(0, nullptr), _C_HASH_FREE);
    for (const char* key : {"\xE9", "a", "b"})
        _C_HASH_INSERT(table.get(), key, INTPTR_MAX);
    EXPECT_EQ(contentOf(table), (Content{{"b", INTPTR_MAX}, {"a", INTPTR_MAX}, {"\xE9", INTPTR_MAX}}));
}

TEST(ProbeHash, AgreesWithAMapThroughGrowthAndDeletions) {
    const Table table(_C_HASH_INIT(0, nullptr), _C_HASH_FREE);
    std::map<std::string, intptr_t> model;
    std::minstd_rand random;
    for (intptr_t value = 1; value < 20000; ++value) {
        const std::string key = std::to_string(random() % 1500);
        ASSERT_EQ(_C_HASH_FIND(table.get(), key.c_str()), model.contains(key) ? model[key] : 0);
        if (random() % 3 == 0)
            ASSERT_EQ(_C_HASH_DELETE(table.get(), key.c_str()) >= 0, model.erase(key) == 1);
        else if (model.emplace(key, value); _C_HASH_INSERT(table.get(), key.c_str(), value) != value)
            FAIL() << key;
    }
    EXPECT_THAT(contentOf(table), testing::WhenSorted(Content(model.begin(), model.end())));
}

}
