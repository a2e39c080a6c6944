// The home's databases seen from outside the suite.
#include "support/databases.h"

#include "platform/files.h"

#include <sqlite3.h>

namespace norvessa::test {

HeldDatabase::HeldDatabase(const std::string& file) {
    // BEGIN IMMEDIATE takes SQLite's write lock at once rather than at a first write. held() is
    // true only when both the open and the lock succeed.
    held_ = sqlite3_open((homeDirectory() / file).c_str(), &connection_) == SQLITE_OK &&
            sqlite3_exec(connection_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
}

HeldDatabase::~HeldDatabase() {
    // Closing rolls back the open transaction, and that frees the lock.
    sqlite3_close(connection_);
}

long long countRows(const std::string& file, const std::string& table) {
    sqlite3* connection = nullptr;
    sqlite3_stmt* statement = nullptr;
    const std::string sql = "SELECT count(*) FROM \"" + table + "\"";
    // A read-only open does not create a missing file, so a wrong name gives -1 and not an empty
    // database.
    const bool read = sqlite3_open_v2((homeDirectory() / file).c_str(), &connection, SQLITE_OPEN_READONLY,
                                      nullptr) == SQLITE_OK &&
                      sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
                      sqlite3_step(statement) == SQLITE_ROW;
    const long long rows = read ? sqlite3_column_int64(statement, 0) : -1;
    // Both calls accept null, so this also serves after a failed step. The statement goes first,
    // as sqlite3_close refuses a connection that still has one.
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return rows;
}

}
