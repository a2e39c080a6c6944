// Another writer that holds one of the home's databases.
#include "support/held_database.h"

#include "platform/files.h"

#include <sqlite3.h>

namespace norvessa::test {

HeldDatabase::HeldDatabase(const std::string& file) {
    held_ = sqlite3_open((homeDirectory() / file).c_str(), &connection_) == SQLITE_OK &&
            sqlite3_exec(connection_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

HeldDatabase::~HeldDatabase() {
    sqlite3_close(connection_);
}

}
