// Requests from first PDU to callback: their steps, retries and the adaptive time-out.
#pragma once

#include "probeapi/probes.h"
#include "probeapi/registry.h"
#include "probeapi/timers.h"

#include <random>

namespace norvessa::probeapi {

struct Request;

struct Outcome {
    Request& request;
    uint32_t timeStamp;
    bool done;
};
/// May be empty. It may start, stop and close anything.
using Completion = std::function<void(const Outcome&)>;

struct Request {
    /// Which PDU is on its way, numbered as the request record's state is. An answer to a search is
    /// examined as soon as it comes, so no step waits for that.
    enum class Step {
        Done = 0,         ///< Nothing; a continuous GET that goes on waits here for its next answer.
        CreateRow = 1,    ///< SET of the status cell to createRequest.
        WriteColumns = 2, ///< SET of every column of the new row.
        ValidateRow = 3,  ///< SET of the status cell to valid.
        RemoveRow = 4,    ///< SET of the status cell to invalid.
        UpdateRow = 5,    ///< SET of the columns that the caller gave.
        CheckRow = 6,     ///< GET of the status cell, to see whether the caller's row index is free.
        Read = 7,         ///< The caller's GET or GETNEXT.
        Search = 8,       ///< GETNEXT of the Status, Owner and DataSource columns, for a row to reuse.
    };

    Completion completion;
    tagPROBETARGET target;
    uint16_t kind;
    Step step;
    Entries entries;
    tagREQKEY key{};

    std::string table;
    uint32_t row = 0;         ///< The row being made, changed or removed; in a search, the last one seen.
    uint32_t fallBackRow = 0; ///< Another manager's row that will do if ours cannot be made.

    int failures = 0; ///< In a row.
    bool resends = true;
    bool silenced = false;
    Millis sentAt{};
    TimerId timer = Timers::none;
    /// What a caller's callback is shown. It lives as long as the request.
    std::unique_ptr<tagNAMEVALUE> shown;
};

/// The key of a request whose first PDU has been sent; nothing when it was refused.
using Started = std::optional<tagREQKEY>;

class Requests {
public:
    Requests(Settings& settings, Sessions& sessions, Timers& timers);

    /// `kind` is REQUEST_GET, REQUEST_GETNEXT or REQUEST_CONTINUOUS_GET.
    Started read(uint16_t kind, const tagPROBETARGET& target, Entries names, Completion completion);
    bool stopContinuousGet();
    /// An index outside 1..32767 means any.
    Started createRow(const tagPROBETARGET& target, Entries columns, uint32_t wantedRow,
                      Completion completion);
    Started findOrCreateRow(const tagPROBETARGET& target, Entries columns, Completion completion);
    Started updateRow(const tagPROBETARGET& target, Entries columns, uint32_t row, Completion completion);
    Started removeRow(const tagPROBETARGET& target, std::string_view table, uint32_t row,
                      Completion completion = {});
    void silenceAll();

    CallbackResult onAnswer(const Session& session, const tagSNMPPDU& pdu);

private:
    using Pointer = std::shared_ptr<Request>;
    using Step = Request::Step;

    // requests.cpp: what all kinds share.
    static Pointer make(Completion completion, const tagPROBETARGET& target, uint16_t kind, Step step,
                        Entries entries);
    Started start(const Pointer& request);
    RequestId sendStep(const Request& request);
    bool send(const Pointer& request);
    void onTimeOut(RequestId id);
    void onLateAnswer(RequestId id);
    void shrinkTimeOut(const Request& request);
    void dispatch(const Pointer& request, const Answer& answer);
    void onSuccess(const Pointer& request, const Answer& answer);
    void onFailure(const Pointer& request, const Answer& answer);
    int toleratedFailures(const Request& request, bool timedOut) const;
    void goOn(const Pointer& request, Step step, const Answer& answer);
    void giveUp(Request& request, const Answer& answer);

    // rows.cpp: control rows.
    static Pointer makeRowRequest(Completion completion, const tagPROBETARGET& target, uint16_t kind,
                                  Step step, Entries columns);
    static Pointer makeRemoval(Completion completion, const tagPROBETARGET& target, std::string_view table,
                               uint32_t row);
    RequestId sendRowStep(const Request& request);
    void retry(const Pointer& request, const Answer& answer);
    void removeHalfMadeRow(const Request& request, Status status, bool indexIsKept);
    void examineRow(const Pointer& request, const Answer& answer);
    void createInstead(const Pointer& request, const Answer& answer);
    void fetchProbeTime(const tagPROBETARGET& target);
    uint32_t randomRow();
    static void reportRow(Request& request, uint32_t row, const Answer& answer);

    Settings& settings_;
    Sessions& sessions_;
    Timers& timers_;
    Probes probes_;
    Registry<Request> registry_;
    RequestId continuousId_ = 0;
    /// Late answers to requests up to this one have already lengthened the time-out.
    RequestId lateThreshold_ = 0;
    std::minstd_rand random_;
};

/// Calls the request's completion.
void complete(Request& request, const Answer& answer, bool done);
/// The Owner, DataSource and Community columns that a table has. They point into `settings`.
std::vector<tagNVENTRY> defaultColumns(const Settings& settings, std::string_view table, uint16_t dataSource);

}
