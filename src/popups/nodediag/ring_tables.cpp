// The views that list one table of a token-ring hub: the two diagnostics and the ring profile.
#include "popups/nodediag/report.h"

namespace norvessa::nodediag {
namespace {

class TableReport : public Report {
public:
    /// `whenEmpty` is the message for a table that gives no line.
    TableReport(const Options& options, std::string_view group, Message whenEmpty)
        : Report(options), group_(group), whenEmpty_(whenEmpty) {
        listing.header = Listing::ColumnTitles;
        listing.columns = {macColumn};
    }

    Question question() const override { return {{group_}}; }

    Message take(const Reply& reply) override {
        if (reply.status != Message::None)
            return reply.status;
        complete_ = true;
        if (const DevDb db(DevDb::Read); db.ok() && reply.rows)
            for (const Row& row : *reply.rows)
                addLine(db, row);
        listing.stamp("Entries");
        return listing.lines.empty() ? whenEmpty_ : Message::None;
    }

private:
    virtual void addLine(HDEVDB db, const Row& row) = 0;

    std::string group_;
    Message whenEmpty_;
};

struct ErrorTable {
    struct Counter {
        std::string_view title;
        std::string_view fragment;
    };

    std::string_view group;
    size_t leastCharacters;
    Counter counters[5];
};

constexpr ErrorTable isolating{"IsoDiagnosticTable",
                               6,
                               {{"Line", "Line"},
                                {"Internal", "Internal"},
                                {"Burst", "Burst"},
                                {"ARI-FCI", "AriFci"},
                                {"Abort", "AbortTrans"}}};
constexpr ErrorTable nonIsolating{"NonIsoDiagnosticTable",
                                  5,
                                  {{"Lost", "Lost"},
                                   {"Congestion", "Congest"},
                                   {"Copy", "Copy"},
                                   {"Frequency", "Frequency"},
                                   {"Token", "Token"}}};

class DiagnosticsReport final : public TableReport {
public:
    DiagnosticsReport(const Options& options, const ErrorTable& table)
        : TableReport(options, table.group, Message::NotDecoded), table_(table) {
        listing.columns.push_back({"UN Addr.", macColumn.leastCharacters});
        for (const auto& counter : table.counters)
            listing.columns.push_back({counter.title, table.leastCharacters});
        listing.columns.push_back({"Total", table.leastCharacters});
    }

private:
    void addLine(HDEVDB db, const Row& row) override {
        Line line{{macNameField(db, cellNamed(row, "MacAddr")), macNameField(db, cellNamed(row, "Una"))}};
        int64_t total = 0;
        for (const auto& counter : table_.counters) {
            const int64_t count = cellNamed(row, counter.fragment).value.number;
            line.fields.push_back(numberField(count));
            total += count;
        }
        line.fields.push_back(numberField(total));
        listing.lines.push_back(std::move(line));
    }

    const ErrorTable& table_;
};

class RingReport final : public TableReport {
public:
    explicit RingReport(const Options& options)
        : TableReport(options, options.view == ViewKind::M9Ring ? "M9RingProfile" : "RingProfile",
                      Message::NoNodes) {
        constexpr size_t flagCharacters = 3;
        for (const RingFunction& function : ringFunctions)
            listing.columns.push_back(
                {.title = function.title, .leastCharacters = flagCharacters, .descending = true});
    }

private:
    void addLine(HDEVDB db, const Row& row) override {
        const uint32_t wanted = options_.locator.lSrcInd;
        if (wanted != 0 && wanted != static_cast<uint32_t>(cellNamed(row, "SrcInd").value.number))
            return;
        const Cell& mac = cellNamed(row, "MacAddr");
        Line line{{macNameField(db, mac.object ? mac : cellNamed(row, "CtlAddr"))}};
        for (const RingFunction& function : ringFunctions)
            line.fields.push_back(textField(function.isIn(cellNamed(row, "FuncAddr")) ? "X" : "-"));
        listing.lines.push_back(std::move(line));
    }
};

}

std::unique_ptr<Report> makeDiagnosticsReport(const Options& options) {
    return std::make_unique<DiagnosticsReport>(options, options.view == ViewKind::Isolating ? isolating
                                                                                            : nonIsolating);
}

std::unique_ptr<Report> makeRingReport(const Options& options) {
    return std::make_unique<RingReport>(options);
}

}
