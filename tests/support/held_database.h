// Another writer that holds one of the home's databases, so that every write to it fails at once.
#pragma once

#include <string>

struct sqlite3;

namespace norvessa::test {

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

}
