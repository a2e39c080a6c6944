// Requests that create, find, change and remove RMON control rows.
#include "platform/text.h"
#include "probeapi/diagnostics.h"
#include "probeapi/requests.h"

namespace norvessa::probeapi {
namespace {

enum EntryStatus { Valid = 1, CreateRequest = 2, Invalid = 4 };
constexpr uint32_t largestRow = 32767;
/// ifIndex.1 to ifIndex.4.
constexpr const char* dataSources[] = {"1.3.6.1.2.1.2.2.1.1.1", "1.3.6.1.2.1.2.2.1.1.2",
                                       "1.3.6.1.2.1.2.2.1.1.3", "1.3.6.1.2.1.2.2.1.1.4"};
constexpr size_t interfacePlaceInDataSource = 10;

void setRow(Request& request, uint32_t row) {
    request.row = row;
    request.entries.front().instance = {row};
}

Entries statusValue(std::string_view table, EntryStatus status) {
    return {Entry::integer(controlColumn(table, "Status"), status)};
}

bool hasStatusColumn(std::string_view table) {
    return controlColumn(table, "Status") != 0 || fail("Wrong attribute given, could not fetch group name") ||
           fail(Fault::NoStatusColumn);
}

/// The cells that a search reads next: those after the last row seen.
Entries searchNames(const Request& request) {
    Entries names;
    for (const char* suffix : {"Status", "Owner", "DataSource"})
        names.push_back({controlColumn(request.table, suffix), request.row == 0 ? Oid() : Oid{request.row}});
    return names;
}

enum class Finding { EndOfTable, Unsuitable, OtherManagers, Monitors };

Finding judgeRow(const Request& request, const Entries& cells) {
    const Entries asked = searchNames(request);
    const auto inColumn = [&](size_t i) {
        return i < cells.size() && cells[i].attribute == asked[i].attribute && !cells[i].instance.empty();
    };
    enum { StatusCell, OwnerCell, SourceCell };
    // A row that does not advance would keep the search going for ever.
    if (!inColumn(StatusCell) || cells[StatusCell].row() <= request.row)
        return Finding::EndOfTable;
    const uint32_t row = cells[StatusCell].row();
    if (cells[StatusCell].number != Valid)
        return Finding::Unsuitable;
    if (!inColumn(SourceCell))
        return Finding::EndOfTable;
    const Oid source = parseDotted(cells[SourceCell].bytes).value_or(Oid());
    if (source.size() <= interfacePlaceInDataSource ||
        source[interfacePlaceInDataSource] != request.target.interfaceIndex || cells[SourceCell].row() != row)
        return Finding::Unsuitable;
    if (!inColumn(OwnerCell))
        return Finding::EndOfTable;
    if (cells[OwnerCell].row() != row)
        return Finding::Unsuitable;
    return contains(cells[OwnerCell].bytes, "onitor") ? Finding::Monitors : Finding::OtherManagers;
}

}

std::vector<tagNVENTRY> defaultColumns(const Settings& settings, std::string_view table,
                                       uint16_t dataSource) {
    std::vector<tagNVENTRY> columns;
    const auto add = [&](std::string_view suffix, uint16_t type, const char* text) {
        if (const Attribute column = controlColumn(table, suffix))
            columns.push_back({column, type, static_cast<uint16_t>(std::strlen(text)), {.text = text}});
    };
    add("Owner", NV_TEXT, settings.owner.c_str());
    add("DataSource", NV_OID,
        dataSources[dataSource >= 1 && dataSource <= std::size(dataSources) ? dataSource - 1 : 0]);
    add("Community", NV_OCTETS, settings.trapCommunity.c_str());
    return columns;
}

/// Null unless the columns can be sent and entry 0 names a control table.
Requests::Pointer Requests::makeRowRequest(Completion completion, const tagPROBETARGET& target, uint16_t kind,
                                           Step step, Entries columns) {
    if (columns.empty() || !rowBindings(columns, largestRow)) {
        fail("in snmp request: no attribute name");
        return nullptr;
    }
    const Pointer request = make(std::move(completion), target, kind, step, std::move(columns));
    request->table = tableOf(request->entries.front().attribute);
    setRow(*request, 0); // Callbacks read entry 0's instance, also after a search that failed.
    return step == Step::UpdateRow || hasStatusColumn(request->table) ? request : nullptr;
}

Requests::Pointer Requests::makeRemoval(Completion completion, const tagPROBETARGET& target,
                                        std::string_view table, uint32_t row) {
    const Pointer request =
        make(std::move(completion), target, REQUEST_SET, Step::RemoveRow, statusValue(table, Invalid));
    setRow(*request, row);
    return request;
}

Started Requests::createRow(const tagPROBETARGET& target, Entries columns, uint32_t wantedRow,
                            Completion completion) {
    const bool wanted = wantedRow >= 1 && wantedRow <= largestRow;
    const Pointer request = makeRowRequest(std::move(completion), target, REQUEST_SET,
                                           wanted ? Step::CheckRow : Step::CreateRow, std::move(columns));
    if (!request)
        return std::nullopt;
    fetchProbeTime(target);
    setRow(*request, wanted ? wantedRow : randomRow());
    return start(request);
}

Started Requests::findOrCreateRow(const tagPROBETARGET& target, Entries columns, Completion completion) {
    return start(makeRowRequest(std::move(completion), target, REQUEST_SET_EXISTING, Step::Search,
                                std::move(columns)));
}

Started Requests::updateRow(const tagPROBETARGET& target, Entries columns, uint32_t row,
                            Completion completion) {
    const Pointer request =
        makeRowRequest(std::move(completion), target, REQUEST_SET, Step::UpdateRow, std::move(columns));
    if (request)
        setRow(*request, row);
    return start(request);
}

Started Requests::removeRow(const tagPROBETARGET& target, std::string_view table, uint32_t row,
                            Completion completion) {
    return hasStatusColumn(table) ? start(makeRemoval(std::move(completion), target, table, row))
                                  : std::nullopt;
}

RequestId Requests::sendRowStep(const Request& request) {
    switch (request.step) {
    case Step::CheckRow:
        return probes_.ask(request.target, PduType::Get,
                           {{controlColumn(request.table, "Status"), {request.row}}});
    case Step::Search: return probes_.ask(request.target, PduType::GetNext, searchNames(request));
    case Step::CreateRow:
        return probes_.write(request.target, statusValue(request.table, CreateRequest), request.row);
    case Step::ValidateRow:
        return probes_.write(request.target, statusValue(request.table, Valid), request.row);
    default: return probes_.write(request.target, request.entries, request.row);
    }
}

void Requests::retry(const Pointer& request, const Answer& answer) {
    const bool timedOut = answer.status == Status::TimedOut;
    if (request->step == Step::CreateRow) {
        removeHalfMadeRow(*request, answer.status, timedOut);
        if (!timedOut)
            setRow(*request, randomRow());
    }
    const bool rowIsFree = request->step == Step::CheckRow && !timedOut;
    goOn(request, rowIsFree ? Step::CreateRow : request->step, answer);
}

void Requests::removeHalfMadeRow(const Request& request, Status status, bool indexIsKept) {
    const bool refused = status == Status::BadValue || status == Status::NoSuchName;
    if ((request.step == Step::CreateRow && !refused) || request.step == Step::WriteColumns ||
        request.step == Step::ValidateRow) {
        const Pointer removal = makeRemoval({}, request.target, request.table, request.row);
        removal->resends = !indexIsKept; // A later copy would remove the row that the retry has made.
        start(removal);
    }
}

void Requests::examineRow(const Pointer& request, const Answer& answer) {
    const Finding finding = judgeRow(*request, answer.entries);
    if (finding == Finding::EndOfTable)
        return createInstead(request, answer);
    request->row = answer.entries.front().row();
    if (finding == Finding::Monitors)
        return reportRow(*request, request->row, answer);
    if (finding == Finding::OtherManagers)
        request->fallBackRow = request->row;
    goOn(request, Step::Search, answer);
}

void Requests::createInstead(const Pointer& request, const Answer& answer) {
    fetchProbeTime(request->target);
    request->kind = REQUEST_SET;
    setRow(*request, randomRow());
    goOn(request, Step::CreateRow, answer);
}

void Requests::reportRow(Request& request, uint32_t row, const Answer& answer) {
    for (Entry& entry : request.entries)
        entry.instance = {row};
    complete(request, answer, true);
}

void Requests::fetchProbeTime(const tagPROBETARGET& target) {
    read(REQUEST_GET, target, {{ATTR_sysUpTime}}, [this](const Outcome& outcome) {
        if (const Entry& upTime = outcome.request.entries.front(); outcome.done && upTime.isNumber())
            probes_.noteUpTime(outcome.request.target, static_cast<uint32_t>(upTime.number));
        else
            fail("Cannot get probe time");
    });
}

uint32_t Requests::randomRow() {
    return random_() % largestRow + 1;
}

}
