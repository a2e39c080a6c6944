// The exports of the hash table.
#include "probeapi/library.h"

using norvessa::probeapi::guarded;

c_hash* _C_HASH_INIT(int16_t expectedSize, HASHPROC hash) {
    return guarded([&] { return new c_hash(expectedSize, hash); });
}

intptr_t _C_HASH_INSERT(c_hash* table, const char* key, intptr_t value) {
    return guarded([&] { return table && key && table->insert(key, value) ? value : 0; });
}

intptr_t _C_HASH_FIND(const c_hash* table, const char* key) {
    return table && key ? table->find(key) : 0;
}

int _C_HASH_DELETE(c_hash* table, const char* key) {
    return table && key && table->erase(key) ? 0 : -1;
}

void _C_HASH_FREE(c_hash* table) {
    delete table;
}

void _C_HASH_FOREACH(const c_hash* table, HASHVISITPROC visit, intptr_t argument) {
    if (table && visit)
        table->forEach([&](intptr_t value, const char* key) { visit(value, key, argument); });
}
