// One SQLite file in the home: private mode, a schema version, and cached prepared statements.
#pragma once

#include "shared/net_address.h"

#include <filesystem>
#include <map>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace norvessa::inline services {

/// A parameter or a column: NULL, a number, a text or a blob.
class SqlValue {
public:
    SqlValue() = default;
    template <class T>
    requires std::is_integral_v<T> || std::is_enum_v<T> SqlValue(T number)
        : value_(static_cast<int64_t>(number)) {}
    SqlValue(std::string_view text) : value_(std::string(text)) {}
    SqlValue(const std::string& text) : value_(text) {}
    SqlValue(Bytes blob) : value_(std::move(blob)) {}
    /// A blob that sorts as addresses do; NULL for an address without a family.
    SqlValue(const tagNETADDR& address);

    bool isNull() const { return value_.index() == 0; }
    int64_t number(int64_t ifNull = 0) const;
    std::string text() const;
    Bytes blob() const;
    tagNETADDR address() const;
    bool operator==(const SqlValue&) const = default;

private:
    friend class Database;
    std::variant<std::monostate, int64_t, std::string, Bytes> value_;
};

using SqlRow = std::vector<SqlValue>;

class Database {
public:
    /// `migrations[n]` is the SQL that takes schema version n to n + 1. Null on failure, with SQLite's
    /// code in `error`; a file that is damaged or of a later version is left as it is.
    static std::unique_ptr<Database> open(const std::filesystem::path& file,
                                          std::span<const std::string_view> migrations, int& error);
    ~Database();

    /// Runs one statement, whose text must hold nothing from outside. Nothing on failure.
    std::optional<std::vector<SqlRow>> query(std::string_view sql, const SqlRow& parameters = {});
    [[nodiscard]] bool run(std::string_view sql, const SqlRow& parameters = {}) {
        return query(sql, parameters).has_value();
    }
    /// The first column of the first row; NULL when there is none or on failure.
    SqlValue value(std::string_view sql, const SqlRow& parameters = {});

    /// Rows changed by the last statement.
    int changedRows() const;
    bool inTransaction() const;
    /// SQLite's code of the last failure, and how many there have been.
    int lastError() const { return lastError_; }
    uint64_t failures() const { return failures_; }
    static std::string errorText(int code);

private:
    Database() = default;
    bool check(int code);
    bool migrate(std::span<const std::string_view> migrations);
    sqlite3_stmt* prepare(std::string_view sql);
    static void bind(sqlite3_stmt* statement, int index, const SqlValue& parameter);

    sqlite3* connection_ = nullptr;
    std::map<std::string, sqlite3_stmt*, std::less<>> statements_;
    int lastError_ = 0;
    uint64_t failures_ = 0;
};

}
