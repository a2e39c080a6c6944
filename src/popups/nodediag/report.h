// A view of NODEDIAG without its window: the questions that it asks in turn, and what it makes of the
// replies.
#pragma once

#include "popups/nodediag/listing.h"
#include "popups/nodediag/options.h"
#include "services/devdb/unitgate.h"
#include "services/reqpack/reqpack.h"

#include <memory>

namespace norvessa::nodediag {

enum class Message {
    None = 0,
    InvalidCommandLine = 201,
    NotEnoughInformation = 202,
    NoTranslator = 204,
    NoWindow = 206,
    NotSubmitted = 207,
    NotDecoded = 208,
    InvalidIndex = 209,
    NoNodes = 210,
    TimedOut = 211,
    NoSuchName = 212,
    OtherError = 213,
};

struct Question {
    std::vector<std::string> names;
    RequestKind kind = RequestTable;
    bool withLocator = false;
};

struct Reply {
    XltrResult result;
    Message status;                       ///< None for a good reply.
    std::optional<std::vector<Row>> rows; ///< Nothing when they could not be decoded.
};

class Report {
public:
    explicit Report(const Options& options) : options_(options) {}
    virtual ~Report() = default;

    bool complete() const { return complete_; }
    virtual Question question() const = 0;
    /// Takes the reply to the question and moves on. Gives the message to show, which ends the asking.
    [[nodiscard]] virtual Message take(const Reply& reply) = 0;

    Listing listing;

protected:
    const Options& options_;
    bool complete_ = false;
};

std::unique_ptr<Report> makeEchoReport(const Options& options);
std::unique_ptr<Report> makeProfileReport(const Options& options);
std::unique_ptr<Report> makeNodeReport(const Options& options);
std::unique_ptr<Report> makeDiagnosticsReport(const Options& options);
std::unique_ptr<Report> makeRingReport(const Options& options);

/// Objects are told apart by fragments of their names.
bool isNamed(const Cell& cell, std::string_view fragment);
/// The first such cell of a row; one without object or value when there is none.
const Cell& cellNamed(const Row& row, std::string_view fragment);
Field macNameField(HDEVDB db, const Cell& cell);
/// The medium that a sysObjectID stands for, as a MediaKind.
uint16_t hubKindOf(const Cell& sysObjectId);

/// What a token-ring station does besides being one.
struct RingFunction {
    std::string_view title;
    std::string_view abbreviation;
    size_t byte;
    uint8_t bit;

    bool isIn(const Cell& functionalAddress) const { return (functionalAddress.mac()[byte] & bit) != 0; }
};
constexpr RingFunction ringFunctions[] = {{"ActMon", "ACM", 5, 0x01},
                                          {"ParamSvr", "RPS", 5, 0x02},
                                          {"ErrMon", "REM", 5, 0x08},
                                          {"NetMgr", "NM", 5, 0x10},
                                          {"Bridge", "BRG", 4, 0x01}};
constexpr Column macColumn{"MAC Addr.", 12};

}
