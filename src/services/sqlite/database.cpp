// The SQLite wrapper.
#include "services/sqlite/database.h"

#include "platform/descriptor.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>

namespace norvessa::inline services {
namespace {

SqlValue readColumn(sqlite3_stmt* statement, int column) {
    const int type = sqlite3_column_type(statement, column);
    if (type == SQLITE_NULL)
        return {};
    if (type != SQLITE_TEXT && type != SQLITE_BLOB)
        return sqlite3_column_int64(statement, column);
    const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(statement, column));
    const ByteView bytes(data, sqlite3_column_bytes(statement, column));
    return type == SQLITE_TEXT ? SqlValue(asText(bytes)) : SqlValue(toBytes(bytes));
}

}

SqlValue::SqlValue(const tagNETADDR& address) {
    if (address.family != FamilyNone)
        value_ = ByteWriter().u8(address.family).bytes(address.bytes()).take();
}

int64_t SqlValue::number(int64_t ifNull) const {
    return std::holds_alternative<int64_t>(value_) ? std::get<int64_t>(value_) : ifNull;
}

std::string SqlValue::text() const {
    return std::holds_alternative<std::string>(value_) ? std::get<std::string>(value_) : "";
}

Bytes SqlValue::blob() const {
    return std::holds_alternative<Bytes>(value_) ? std::get<Bytes>(value_) : Bytes();
}

tagNETADDR SqlValue::address() const {
    const Bytes bytes = blob();
    return tagNETADDR::fromBytes(ByteReader(bytes, 1).rest());
}

std::unique_ptr<Database> Database::open(const std::filesystem::path& file,
                                         std::span<const std::string_view> migrations, int& error) {
    // SQLite gives its journal files the mode of this one.
    Descriptor(::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    std::unique_ptr<Database> database(new Database);
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    const bool ready =
        database->check(sqlite3_open_v2(file.c_str(), &database->connection_, flags, nullptr)) &&
        database->run("PRAGMA journal_mode = WAL") && database->run("PRAGMA synchronous = NORMAL") &&
        database->migrate(migrations);
    error = database->lastError_;
    return ready ? std::move(database) : nullptr;
}

Database::~Database() {
    for (const auto& [sql, statement] : statements_)
        sqlite3_finalize(statement);
    sqlite3_close(connection_);
}

bool Database::migrate(std::span<const std::string_view> migrations) {
    const int64_t stored = value("PRAGMA user_version").number(-1);
    if (stored < 0 || stored > std::ssize(migrations))
        return check(lastError_ != 0 ? lastError_ : SQLITE_SCHEMA);
    for (size_t version = stored; version < migrations.size(); ++version) {
        const auto sql =
            fmt::format("BEGIN; {}; PRAGMA user_version = {}; COMMIT", migrations[version], version + 1);
        if (!check(sqlite3_exec(connection_, sql.c_str(), nullptr, nullptr, nullptr)))
            return false;
    }
    return true;
}

bool Database::check(int code) {
    const bool good = code == SQLITE_OK || code == SQLITE_DONE;
    if (!good) {
        lastError_ = code;
        ++failures_;
    }
    return good;
}

sqlite3_stmt* Database::prepare(std::string_view sql) {
    if (const auto found = statements_.find(sql); found != statements_.end())
        return found->second;
    sqlite3_stmt* statement = nullptr;
    if (check(sqlite3_prepare_v2(connection_, sql.data(), static_cast<int>(sql.size()), &statement, nullptr)))
        statements_.emplace(sql, statement);
    return statement;
}

void Database::bind(sqlite3_stmt* statement, int index, const SqlValue& parameter) {
    if (const auto* number = std::get_if<int64_t>(&parameter.value_))
        sqlite3_bind_int64(statement, index, *number);
    else if (const auto* text = std::get_if<std::string>(&parameter.value_))
        sqlite3_bind_text(statement, index, text->data(), static_cast<int>(text->size()), SQLITE_STATIC);
    else if (const auto* blob = std::get_if<Bytes>(&parameter.value_))
        sqlite3_bind_blob(statement, index, blob->data(), static_cast<int>(blob->size()), SQLITE_STATIC);
}

std::optional<std::vector<SqlRow>> Database::query(std::string_view sql, const SqlRow& parameters) {
    sqlite3_stmt* const statement = prepare(sql);
    if (!statement)
        return std::nullopt;
    for (int i = 0; i < std::ssize(parameters); ++i)
        bind(statement, i + 1, parameters[i]);
    std::vector<SqlRow> rows;
    int code;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        SqlRow& row = rows.emplace_back();
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            row.push_back(readColumn(statement, column));
    }
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return check(code) ? std::optional(std::move(rows)) : std::nullopt;
}

SqlValue Database::value(std::string_view sql, const SqlRow& parameters) {
    const auto rows = query(sql, parameters);
    return rows && !rows->empty() ? rows->front().front() : SqlValue();
}

int Database::changedRows() const {
    return sqlite3_changes(connection_);
}

bool Database::inTransaction() const {
    return sqlite3_get_autocommit(connection_) == 0;
}

std::string Database::errorText(int code) {
    return sqlite3_errstr(code);
}

}
