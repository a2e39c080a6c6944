// The home's databases seen from outside the suite: another writer that holds one, and a count of rows.
#pragma once

#include <string>

struct sqlite3;

namespace norvessa::test {

/// Another writer that holds a database, so that every write to it fails at once.
class HeldDatabase {
public:
    /// `file` is the database's name in the home, such as "host.db".
    explicit HeldDatabase(const std::string& file);
    ~HeldDatabase();
    HeldDatabase(const HeldDatabase&) = delete;
    HeldDatabase& operator=(const HeldDatabase&) = delete;
    bool held() const { return held_; }

private:
    sqlite3* connection_ = nullptr;
    bool held_ = false;
};

/// The rows of `table` in the home's database `file`; -1 when they cannot be read.
long long countRows(const std::string& file, const std::string& table);

}
