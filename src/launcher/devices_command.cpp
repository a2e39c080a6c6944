// Fills the device database from CSV, and prints it in the same form.
#include "launcher/devices_command.h"

#include "launcher/csv.h"
#include "platform/files.h"
#include "platform/text.h"
#include "services/core/nmcore.h"
#include "services/devdb/agntbook.h"
#include "services/devdb/unitrecs.h"

#include <fmt/format.h>
#include <map>

namespace norvessa::launcher {
namespace {

constexpr std::string_view help = R"(usage: norvessa devices import FILE
       norvessa devices list

FILE is CSV with this header. Only address is required; an empty cell keeps the default.
  address,class,name,read_community,write_community,timeout,poll_interval,poll_method,representative
A poll_interval puts the device on the poll list; poll_method is snmp or echo; representative is yes or empty,
and yes records the device as an advanced NMM.
)";

// A cell that does not parse is tested as a default tagNETADDR. importDevices and store
// dereference the parse result without a test of their own, so they depend on this check having
// run.
bool isAddress(std::string_view cell) {
    return bNmIsAddrValid(tagNETADDR::parse(cell).value_or(tagNETADDR{}));
}
bool isSeconds(std::string_view cell) {
    // A cell that gives no number counts as 0 and is refused just as 0 is.
    return parseNumber<uint16_t>(cell).value_or(0) > 0;
}
/// Any of the host platform's types, which HOSTLINK stores as classes.
bool isClass(std::string_view cell) {
    // The limit is in bytes. Spaces and control characters are refused, while bytes from 0x80 up
    // pass because they are compared unsigned.
    return cell.size() <= longestClass &&
           std::ranges::all_of(asBytes(cell), [](uint8_t c) { return c > ' '; });
}
// The limit is a template parameter so that each instance fits the plain function pointer in
// Column. Spaces pass, tabs and line breaks do not.
template <size_t longest>
bool isText(std::string_view cell) {
    return cell.size() <= longest && std::ranges::none_of(asBytes(cell), [](uint8_t c) { return c < ' '; });
}
bool isMethod(std::string_view cell) {
    return equalsNoCase(cell, "snmp") || equalsNoCase(cell, "echo");
}
bool isYes(std::string_view cell) {
    return equalsNoCase(cell, "yes");
}

// The values index both columns and Device, so their order must match the rows of columns.
// FieldCount is the array size and also stands for a name that was not found.
enum Field {
    Address,
    Class,
    Name,
    ReadCommunity,
    WriteCommunity,
    Timeout,
    Interval,
    Method,
    Representative,
    FieldCount
};

struct Column {
    std::string_view name;
    bool (*accepts)(std::string_view);
    std::string_view expected;
};
// A field added to the enum without a row here would still compile, but its accepts would be null
// and readDevice would call it.
constexpr Column columns[FieldCount] = {
    {"address", isAddress, "a device's IP or IPX address"},
    {"class", isClass, "one word, such as BOX, BRIDGE or SWITCH"},
    {"name", isText<longestName>, "at most 25 printable characters"},
    {"read_community", isText<longestCommunity>, "at most 25 printable characters"},
    {"write_community", isText<longestCommunity>, "at most 25 printable characters"},
    {"timeout", isSeconds, "1 to 65535 seconds"},
    {"poll_interval", isSeconds, "1 to 65535 seconds"},
    {"poll_method", isMethod, "snmp or echo"},
    {"representative", isYes, "yes or empty"},
};

using Device = std::array<std::string, FieldCount>;

int fail(std::string_view reason) {
    printError(fmt::format("norvessa devices: {}\n", reason));
    return 1;
}

/// Problems never quote a cell, which could be a community in the wrong place.
std::string readHeader(const CsvRow& header, std::vector<Field>& fields) {
    for (const std::string& cell : header.cells) {
        // Names match in any letter case: "Name" gives index 2. A name that is not in the table
        // gives the end of the array, which is FieldCount. A trailing comma in the header makes an
        // empty name and is refused this way too.
        const auto field =
            static_cast<Field>(std::ranges::find(columns, toLower(cell), &Column::name) - columns);
        if (field == FieldCount || std::ranges::count(fields, field) > 0)
            return fmt::format("column {} of the header is unknown or repeated", fields.size() + 1);
        fields.push_back(field);
    }
    return std::ranges::count(fields, Address) > 0 ? "" : "the header has no address column";
}

std::string readDevice(const CsvRow& row, const std::vector<Field>& fields, Device& device) {
    if (row.holdsEndOfText)
        return "a Ctrl-Z stands before the end of the file";
    if (!row.wellFormed)
        return "a quotation mark is out of place";
    // This also keeps fields[i] below in range. A shorter row is fine, since its remaining cells
    // stay empty.
    if (row.cells.size() > fields.size())
        return "more cells than the header has";
    for (size_t i = 0; i < row.cells.size(); ++i)
        device[fields[i]] = row.cells[i];
    // An empty cell and a column absent from the header look the same here, and both pass except
    // for the address. The first bad field in enum order is reported, whatever the order of the
    // header.
    for (int field = 0; field < FieldCount; ++field)
        if ((field == Address || !device[field].empty()) && !columns[field].accepts(device[field]))
            return fmt::format("{} must be {}", columns[field].name, columns[field].expected);
    return "";
}

// Writes one checked device and stops at the first failure. It leaves earlier writes in place, so
// the caller must not commit after a false.
bool store(HDEVDB db, const Device& device) {
    const tagNETADDR address = *tagNETADDR::parse(device[Address]);
    const DEVRECID record = findOrAddDevice(db, address);
    // The value is worked out even for an empty cell, where an empty poll_method would give
    // PollBySnmp. Returning true before the write is what keeps the stored setting.
    const auto set = [&](Field field, DevAttr attribute, const auto& value) {
        return device[field].empty() || vSetDevAttr(db, record, attribute, value);
    };
    // Reads the method back from the database, so it must run after poll_method has been stored.
    // With that cell empty, the request carries the method the database gives for the device. The
    // device is added to the list first and its polling turned on second.
    const auto poll = [&] {
        const tagPOLLREQ request{address, *parseNumber<uint16_t>(device[Interval]),
                                 vGetPollMethod(db, address)};
        return bPutPollRequests(db, 0, DBCHG_ADD, {&request, 1}) &&
               bPutPollRequests(db, 0, DBCHG_POLLON, {&request, 1});
    };
    return record != 0 && set(Class, DA_CLASS, toUpper(device[Class])) && set(Name, DA_NAME, device[Name]) &&
           set(ReadCommunity, DA_RDCOMMUNITY, device[ReadCommunity]) &&
           set(WriteCommunity, DA_WRCOMMUNITY, device[WriteCommunity]) &&
           set(Timeout, DA_TIMEOUT, leadingNumber(device[Timeout])) &&
           set(Method, DA_POLLMETHOD, equalsNoCase(device[Method], "echo") ? PollByEcho : PollBySnmp) &&
           (device[Interval].empty() || poll()) &&
           (device[Representative].empty() ||
            (bPutRepNmm(db, 0, DBCHG_ADD, address) && vSetDevAttr(db, record, DA_AGENTFLAG, AgentAdvanced)));
}

// Checks the whole file before it opens the database, so a bad row on the last line costs no
// writes. Problems are reported one at a time, with the line on which the row starts.
int importDevices(const std::string& path) {
    const auto text = readFile(path);
    if (!text)
        return fail(fmt::format("cannot read {}", path));
    const std::vector<CsvRow> rows = parseCsv(*text);
    if (rows.empty())
        return fail(fmt::format("{} has no header", path));
    std::vector<Field> fields;
    std::vector<Device> devices;
    std::map<tagNETADDR, size_t> lineOf; // A later line would overwrite the cells of the first.
    for (const CsvRow& row : rows) {
        // The first row that is not blank is the header. readHeader succeeds only with an address
        // column, so fields is never empty once a data row is reached.
        const bool isHeader = fields.empty();
        // Only a data row evaluates emplace_back, so the header adds no device.
        const std::string problem =
            isHeader ? readHeader(row, fields) : readDevice(row, fields, devices.emplace_back());
        if (!problem.empty())
            return fail(fmt::format("{}, line {}: {}; nothing was imported", path, row.line, problem));
        if (isHeader)
            continue;
        // The key is the parsed address and not the cell's text, so two spellings that parse to
        // the same address count as a repeat.
        const tagNETADDR address = *tagNETADDR::parse(devices.back()[Address]);
        if (const auto [first, isNew] = lineOf.try_emplace(address, row.line); !isNew)
            return fail(fmt::format("{}, lines {} and {}: both name {}; nothing was imported", path,
                                    first->second, row.line, address.text()));
    }
    // All devices share this one update, and the commit is reached only when every store
    // succeeded. A file with just a header commits no changes and reports 0 devices.
    DevDb db(DevDb::Update);
    if (!db.ok() || !std::ranges::all_of(devices, [&](const Device& device) { return store(db, device); }) ||
        !db.commit())
        return fail(fmt::format("device database: {}; nothing was imported", devDbErrorText()));
    printOut(fmt::format("{} devices imported\n", devices.size()));
    return 0;
}

int listDevices() {
    const DevDb db(DevDb::Read);
    const auto pollList = readPollList(db);
    if (!db.ok() || !pollList)
        return fail("device database: " + devDbErrorText());
    // The poll list is a table of its own, so its intervals are gathered by address first and
    // joined to the devices in the loop.
    std::map<tagNETADDR, uint16_t> intervals;
    for (const tagPOLLLISTREC& row : *pollList)
        intervals[row.address] = row.intervalSeconds;

    // The communities are not listed. Importing a listing leaves the stored ones alone, because a
    // missing column counts as an empty cell.
    std::string listing = "address,class,name,timeout,poll_interval,poll_method,representative\n";
    tagNETADDR address;
    for (DEVRECID record = lNextDevRec(db, address, true); record != 0;
         record = lNextDevRec(db, address, false)) {
        std::string deviceClass, name;
        uint16_t timeout = 0;
        if (!vGetDevAttr(db, record, DA_CLASS, deviceClass) || !vGetDevAttr(db, record, DA_NAME, name) ||
            !vGetDevAttr(db, record, DA_TIMEOUT, timeout))
            return fail("device database: " + devDbErrorText());
        const bool polled = intervals.contains(address);
        // A timeout of 0 is written as an empty cell, since isSeconds would refuse 0 on import.
        // Echo is shown even for a device that is not polled, snmp only for a polled one: SNMP
        // every 60 seconds gives "60,snmp", and the same device off the poll list gives two empty
        // cells.
        listing += csvLine({address.text(), deviceClass, name, timeout ? std::to_string(timeout) : "",
                            polled ? std::to_string(intervals[address]) : "",
                            vGetPollMethod(db, address) == PollByEcho ? "echo"
                            : polled                                  ? "snmp"
                                                                      : "",
                            lGetRepNmmRecByNetAddr(db, address) ? "yes" : ""});
    }
    // Printing waits for the unlock to succeed, so a failure at any point gives an error and no
    // partial table.
    if (!vUnlockDevDb(db))
        return fail("device database: " + devDbErrorText());
    printOut(listing);
    return 0;
}

int devicesMain(const Launch& launch) {
    const auto& words = launch.arguments;
    if (words.size() == 2 && words[0] == "import")
        return importDevices(words[1]);
    if (words.size() == 1 && words[0] == "list")
        return listDevices();
    // Wrong usage returns 2, which sets it apart from the 1 of a failed import or listing.
    printError(help);
    return 2;
}

}

Program devicesProgram() {
    return {"devices", devicesMain, help};
}

}
