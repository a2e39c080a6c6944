// The columns of the control tables, and the rules for setting them.
#include "simnet/rmon_tables.h"

#include "simnet/device.h"

namespace norvessa::simnet::rmon {
namespace {

using enum Column::Access;

constexpr int32_t largestIndex = 65535;
constexpr int64_t longestText = 127;

// Makes a numeric column from its access, its initial value and the range a SET may give it. The
// initial value itself is not checked against the range.
Column number(Column::Access access, int32_t initial, int64_t least = 0, int64_t most = INT32_MAX) {
    return {access, SnmpValue::integer(initial), least, most};
}

const Column readOnly = number(ReadOnly, 0);
const Column counter{ReadOnly, {SnmpTag::Counter}};
// The initial 0 lies outside the range on purpose of the check in isComplete: a row cannot become
// valid until this column has been set. An event may stay 0.
const Column reference = number(UntilValid, 0, 1, largestIndex);
const Column event = number(UntilValid, 0, 0, largestIndex);
const Column pattern{UntilValid, SnmpValue::text("")};
const Column bits = number(UntilValid, 0);
const Column text{Always, SnmpValue::text(""), 0, longestText};
const Column status = number(Always, UnderCreation, Valid, Invalid);

Oid entryOf(uint32_t group, uint32_t table) {
    return {1, 3, 6, 1, 2, 1, 16, group, table, 1};
}

std::vector<Column> statisticsColumns() {
    std::vector<Column> columns{readOnly, {UntilValid, SnmpValue::objectId({0, 0})}};
    // Fills each column between the data source and the owner with a counter; owner and status
    // then follow as the last two.
    columns.resize(StatsOwner - 1, counter);
    columns.insert(columns.end(), {text, status});
    return columns;
}

bool suits(const Column& column, const SnmpValue& value) {
    // The limits apply to the value of a number but to the length in bytes of anything else, so a
    // text column takes up to 127 bytes.
    const int64_t size = value.isNumber() ? value.number : std::ssize(value.bytes);
    return value.tag == column.initial.tag && size >= column.least && size <= column.most;
}

bool isComplete(const Row& row) {
    // Read-only columns are skipped because a manager cannot fill them. The others must hold a
    // value that a SET would accept, which the initial 0 of a reference is not.
    for (uint32_t column = 1; column < row.table.statusColumn(); ++column)
        if (const Column& rule = row.table.columns[column - 1];
            rule.access != ReadOnly && !suits(rule, row[column]))
            return false;
    return true;
}

/// The bindings of one SET take effect in this order, whatever their own.
enum class Phase { Create, Write, ChangeStatus };

struct Cell {
    const Table& table;
    uint32_t column;
    uint32_t index;
};

std::optional<Cell> cellNamed(const Oid& name) {
    for (const Table* table : {&statistics, &filters, &channels, &buffers}) {
        // A cell's name is the table's entry, the column and a single index:
        // 1.3.6.1.2.1.16.7.1.1.4.12 is column 4 of filter row 12. Any other form, or a number out
        // of range, is no cell and is handled by setOther.
        const size_t depth = table->entry.size();
        if (name.size() == depth + 2 && startsWith(name, table->entry) && name[depth] >= 1 &&
            name[depth] <= table->statusColumn() && name.back() >= 1 && name.back() <= largestIndex)
            return Cell{*table, name[depth], name.back()};
    }
    return std::nullopt;
}

int32_t setStatus(const Row& row, int64_t wanted) {
    // Removing a row that does not exist succeeds.
    if (wanted == Invalid) {
        row.remove();
    } else if (wanted == CreateRequest) {
        if (row.exists())
            return ErrorBadValue;
        // The new row's status is UnderCreation, its initial value; CreateRequest itself is never
        // stored.
        row.create();
    } else {
        // Going back from Valid to UnderCreation is allowed, and is how the UntilValid columns
        // become writable again.
        if (!row.exists() || (wanted == Valid && !isComplete(row)))
            return ErrorBadValue;
        row[row.table.statusColumn()].number = wanted;
    }
    return ErrorNone;
}

int32_t setCell(Objects& draft, const Cell& cell, const SnmpValue& value, Phase phase) {
    const Row row{draft, cell.table, cell.index};
    const Column& rule = cell.table.columns[cell.column - 1];
    const bool isStatus = cell.column == cell.table.statusColumn();
    // Each binding acts in one phase and is passed over in the other two. Cells are written before
    // the status changes, so one SET can create a row, fill it and make it valid. A valid row,
    // however, must be put under creation by an earlier SET before its UntilValid columns can be
    // written.
    if (phase != (!isStatus                       ? Phase::Write
                  : value.number == CreateRequest ? Phase::Create
                                                  : Phase::ChangeStatus))
        return ErrorNone;
    if (rule.access == ReadOnly || (!isStatus && !row.exists()))
        return ErrorNoSuchName;
    if (!suits(rule, value) || (rule.access == UntilValid && row.isValid()))
        return ErrorBadValue;
    if (isStatus)
        return setStatus(row, value.number);
    row[cell.column] = value;
    return ErrorNone;
}

// Handles objects outside the control tables: they can be replaced but not created, and captured
// packets cannot be written. It runs in all three phases, which does no harm as it stores the same
// values again.
int32_t setOther(Objects& draft, const VarBind& binding) {
    const auto found = draft.find(binding.name);
    if (found == draft.end() || startsWith(binding.name, capturedPackets))
        return ErrorNoSuchName;
    if (!mayReplace(found->second, binding.value))
        return ErrorBadValue;
    found->second = binding.value;
    return ErrorNone;
}

/// Every name that the bindings can change.
std::vector<Oid> namesTouched(const std::vector<VarBind>& bindings) {
    std::vector<Oid> names;
    for (const VarBind& binding : bindings) {
        names.push_back(binding.name);
        // Creating, removing or completing a row involves all its columns, so one binding brings
        // in the whole row. Names may occur twice; applySet copes with that.
        if (const auto cell = cellNamed(binding.name))
            for (uint32_t column = 1; column <= cell->table.statusColumn(); ++column)
                names.push_back(joinOid(cell->table.entry, {column, cell->index}));
    }
    return names;
}

}

const Oid capturedPackets = entryOf(8, 2);
// The tables copy the columns defined above, so they must stay below them in this file. A column's
// place in the list is its number less one.
const Table statistics{entryOf(1, 1), statisticsColumns()};
const Table filters{entryOf(7, 1),
                    {readOnly, reference, bits, pattern, pattern, pattern, bits, bits, bits, text, status}};
const Table channels{entryOf(7, 2),
                     {readOnly, reference, number(UntilValid, 1, 1, 2), number(Always, 2, 1, 2), event, event,
                      event, number(Always, 1, 1, 3), counter, text, text, status}};
// The column that starts at -1 is the requested size, the only one that may be negative;
// Probe::adjustBuffer turns that into the largest grant.
const Table buffers{entryOf(8, 1),
                    {readOnly,
                     reference,
                     number(ReadOnly, 1),
                     number(Always, 1, 1, 2),
                     number(UntilValid, 100),
                     number(Always, 100),
                     number(Always, 0),
                     number(Always, -1, -1),
                     readOnly,
                     readOnly,
                     {ReadOnly, {SnmpTag::TimeTicks}},
                     text,
                     status}};

// Overwrites whatever the row held, so setStatus first refuses a row that exists. The first column
// is the index and is set last, over its initial 0.
void Row::create() const {
    for (uint32_t column = 1; column <= table.statusColumn(); ++column)
        (*this)[column] = table.columns[column - 1].initial;
    (*this)[1].number = index;
}

void Row::remove() const {
    for (uint32_t column = 1; column <= table.statusColumn(); ++column)
        objects.erase(name(column));
}

int32_t applySet(Objects& objects, const std::vector<VarBind>& bindings, int32_t& errorIndex) {
    const std::vector<Oid> touched = namesTouched(bindings);
    // All changes are made to a copy of the touched objects. An error returns before the copy is
    // put back, so a SET takes effect as a whole or not at all.
    Objects draft;
    for (const Oid& name : touched)
        if (const auto found = objects.find(name); found != objects.end())
            draft.insert(*found);
    for (const Phase phase : {Phase::Create, Phase::Write, Phase::ChangeStatus}) {
        // The error index counts from 1 and starts again in each phase, so it names the binding's
        // place in the request.
        errorIndex = 0;
        for (const VarBind& binding : bindings) {
            ++errorIndex;
            const auto cell = cellNamed(binding.name);
            if (const int32_t error =
                    cell ? setCell(draft, *cell, binding.value, phase) : setOther(draft, binding))
                return error;
        }
    }
    // merge keeps an object that is already there, so the old values must be erased first. That
    // also makes the cells of removed rows disappear, since the draft no longer has them.
    for (const Oid& name : touched)
        objects.erase(name);
    objects.merge(draft);
    return ErrorNone;
}

}
