// Reading and writing the attributes of a device record.
#include "services/devdb/store.h"
#include "services/devdb/unitrecs.h"

#include <fmt/format.h>

namespace norvessa::inline services {
namespace {

// Maps device attributes to columns of the devices table and reads or writes them through
// DeviceStore, with NULL standing for a value that is not set. The typed vGetDevAttr and
// vSetDevAttr overloads hand their Type down to findColumn, so an attribute asked for with the
// wrong type is refused, not converted. Setters normally go through write, which reads the stored
// value first and leaves an unchanged row alone. Setting an address that another record holds
// either merges the two records or fails.
enum class Type { Text, Number, Address, Mac };

struct Column {
    DevAttr attribute;
    Type type;
    std::string_view name;
    // Longer texts are cut to this length when they are set; the default, npos, leaves them whole.
    size_t longest = std::string_view::npos;
};

constexpr Column columns[] = {
    {DA_NAME, Type::Text, "name", longestName},
    {DA_RDCOMMUNITY, Type::Text, "read_community", longestCommunity},
    {DA_WRCOMMUNITY, Type::Text, "write_community", longestCommunity},
    {DA_POLLINTERVAL, Type::Number, "poll_interval"},
    {DA_POLLMETHOD, Type::Number, "poll_method"},
    {DA_NETADDR, Type::Address, "address"},
    {DA_TIMEOUT, Type::Number, "timeout"},
    {DA_CLASS, Type::Text, "class", longestClass},
    {DA_AGENTFLAG, Type::Number, "agent_flag"},
    {DA_MACADDR, Type::Mac, "mac"},
    {DA_CFGFILE, Type::Text, "cfg_file"},
    {DA_IMAGEFILE, Type::Text, "image_file"},
};

const Column* findColumn(DevAttr attribute, Type type) {
    const auto found = std::ranges::find(columns, attribute, &Column::attribute);
    return found != std::end(columns) && found->type == type ? found : nullptr;
}

// An empty optional means a mismatched type, a failed query or no such row. A row whose column is
// NULL gives an optional that holds a null SqlValue, and callers rely on that difference.
std::optional<SqlValue> read(HDEVDB db, DEVRECID record, DevAttr attribute, Type type) {
    const Column* const column = findColumn(attribute, type);
    if (!column)
        return std::nullopt;
    // The column name is formatted into the statement because a bound parameter can only stand for
    // a value; it comes from the table above, not from the caller.
    const auto rows = DeviceStore::instance().query(
        db, fmt::format("SELECT {} FROM devices WHERE id = ?", column->name), {record});
    return rows && !rows->empty() ? std::optional(rows->front().front()) : std::nullopt;
}

/// A deleted device's name, class and flag stay in the change log until its deletion has been read.
std::optional<SqlValue> readEvenIfDeleted(HDEVDB db, DEVRECID record, DevAttr attribute, Type type) {
    auto stored = read(db, record, attribute, type);
    const Column* const column = findColumn(attribute, type);
    if (stored || !column || (attribute != DA_NAME && attribute != DA_CLASS && attribute != DA_AGENTFLAG))
        return stored;
    // The three columns have the same names in both tables. The log_deleted trigger adds its row
    // last, so the highest number is the row that carries the values, and AUTOINCREMENT keeps the
    // id from passing to a later device.
    const auto sql =
        fmt::format("SELECT {} FROM changes WHERE device = ? ORDER BY number DESC LIMIT 1", column->name);
    const auto rows = DeviceStore::instance().query(db, sql, {record});
    return rows && !rows->empty() ? std::optional(rows->front().front()) : std::nullopt;
}

bool write(HDEVDB db, DEVRECID record, DevAttr attribute, Type type, const SqlValue& value) {
    const auto old = read(db, record, attribute, type);
    // An equal value counts as success without an UPDATE. The log_modified trigger fires for a
    // column that is merely assigned, so rewriting the same name could log a change. Past this
    // test the column is known to exist, which the next statement needs.
    if (!old || *old == value)
        return old.has_value();
    const auto sql = fmt::format("UPDATE devices SET {} = ? WHERE id = ?", findColumn(attribute, type)->name);
    return DeviceStore::instance().write(db, sql, {value, record});
}

/// Fills what `record` lacks from `other`, deletes that, and gives `record` its address.
bool merge(Database& database, DEVRECID record, DEVRECID other, const tagNETADDR& address) {
    // Columns not named here (id, address and mark) are not carried over; a new column of devices
    // must be added, or its value goes with the deleted row.
    constexpr std::string_view kept[] = {"mac",          "class",         "agent_flag",     "name",
                                         "segment_name", "network_name",  "read_community", "write_community",
                                         "timeout",      "poll_interval", "poll_method",    "poll_order",
                                         "polling",      "rep_order",     "rep_polling",    "rep_discover",
                                         "cfg_file",     "image_file"};
    std::vector<std::string> fills;
    // A value of `record` wins: with name NULL and class "A" against name "sw1" and class "B", the
    // result is "sw1" and "A".
    for (const std::string_view name : kept)
        fills.push_back(fmt::format("{0} = coalesce(devices.{0}, other.{0})", name));
    // The address is UNIQUE, so the other row must go before its address can be assigned. The
    // triggers then log the deletion of `other` before the addition of `record`.
    return database.run(
               fmt::format("UPDATE devices SET {} FROM (SELECT * FROM devices WHERE id = ?2) AS other "
                           "WHERE devices.id = ?1",
                           fmt::join(fills, ", ")),
               {record, other}) &&
           database.run("DELETE FROM devices WHERE id = ?", {other}) &&
           database.run("UPDATE devices SET address = ? WHERE id = ?", {address, record});
}

}

bool vGetDevAttr(HDEVDB db, DEVRECID record, DevAttr attribute, std::string& value) {
    const auto stored = readEvenIfDeleted(db, record, attribute, Type::Text);
    if (stored)
        value = attribute == DA_CLASS && stored->isNull() ? "UNKNOWN" : stored->text();
    return stored.has_value();
}

bool vGetDevAttr(HDEVDB db, DEVRECID record, DevAttr attribute, uint16_t& value) {
    const auto stored = readEvenIfDeleted(db, record, attribute, Type::Number);
    // A NULL flag reads as AgentUnidentified, since 0 would mean AgentAdvanced; the other numbers
    // read as 0.
    if (stored)
        value = static_cast<uint16_t>(stored->number(attribute == DA_AGENTFLAG ? AgentUnidentified : 0));
    return stored.has_value();
}

bool vGetDevAttr(HDEVDB db, DEVRECID record, DevAttr attribute, tagNETADDR& value) {
    const auto stored = read(db, record, attribute, Type::Address);
    if (stored)
        value = stored->address();
    return stored.has_value();
}

bool vGetDevAttr(HDEVDB db, DEVRECID record, DevAttr attribute, MacAddress& value) {
    const auto stored = read(db, record, attribute, Type::Mac);
    if (stored)
        value = ByteReader(stored->blob()).record<MacAddress>();
    return stored.has_value();
}

bool vSetDevAttr(HDEVDB db, DEVRECID record, DevAttr attribute, std::string_view value) {
    const Column* const column = findColumn(attribute, Type::Text);
    // An empty text is stored as NULL. A name of 30 characters keeps its first 25.
    return column && write(db, record, attribute, Type::Text,
                           value.empty() ? SqlValue() : value.substr(0, column->longest));
}

bool vSetDevAttr(HDEVDB db, DEVRECID record, DevAttr attribute, uint16_t value) {
    // Zero is stored as NULL except for the agent flag, where 0 is a real value, AgentAdvanced.
    // Setting the flag also clears a mark that is set.
    if (attribute != DA_AGENTFLAG)
        return write(db, record, attribute, Type::Number, value == 0 ? SqlValue() : value);
    return write(db, record, attribute, Type::Number, value) &&
           DeviceStore::instance().write(db, "UPDATE devices SET mark = NULL WHERE id = ? AND mark",
                                         {record});
}

bool vSetDevAttr(HDEVDB db, DEVRECID record, DevAttr attribute, const tagNETADDR& value) {
    const DEVRECID other = lGetDevRecByNetAddr(db, value);
    if (other == 0 || other == record)
        return write(db, record, attribute, Type::Address, value.empty() ? SqlValue() : value);
    const auto address = read(db, record, DA_NETADDR, Type::Address);
    const auto mac = read(db, record, DA_MACADDR, Type::Mac);
    const auto othersMac = read(db, other, DA_MACADDR, Type::Mac);
    // Merging needs a record that has no address yet and another whose MAC is unknown or the same.
    // Otherwise the address stays with its present holder and the call returns false.
    const bool sameDevice =
        address && address->isNull() && mac && othersMac && (othersMac->isNull() || *othersMac == *mac);
    return sameDevice && DeviceStore::instance().write(
                             db, [&](Database& database) { return merge(database, record, other, value); });
}

bool vSetDevAttr(HDEVDB db, DEVRECID record, DevAttr attribute, const MacAddress& value) {
    return write(db, record, attribute, Type::Mac, value == MacAddress{} ? SqlValue() : toBytes(value));
}

}
