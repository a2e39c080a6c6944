// Asking a device and waiting for the answer, for small programs that do one thing after another.
#pragma once

#include "services/reqpack/reqpack.h"

namespace norvessa::inline translator {

struct QueryResult {
    XltrResult result = XltrResult::SendFailed;
    std::vector<Row> rows; ///< One for a get.

    bool ok() const { return result == XltrResult::Success; }
};

/// Runs the current task's translator for as long as it lives. The task's messages are dispatched while it
/// waits; a wait that the task's end cuts short gives TimedOut.
class SnmpQuery {
public:
    SnmpQuery();
    SnmpQuery(const SnmpQuery&) = delete;
    ~SnmpQuery();

    /// `names` are objects, groups or tables. A get that times out is tried once more, as a walk's step is.
    QueryResult get(const tagDEVACCESS& device, const std::vector<std::string>& names,
                    const tagCOMPLOCATOR& instance = {});
    /// Every row, however many blocks that takes. A table that the agent lacks has none. A walk that fails
    /// (a time-out, an agent's error, an answer that does not move on) keeps the rows read before it.
    QueryResult walk(const tagDEVACCESS& device, const std::vector<std::string>& names);

private:
    HpdTarget targetOf(const tagDEVACCESS& device) const;
    /// Gives the block back in `request`.
    QueryResult ask(GlobalBlock& request, bool walking = false);

    bool started_;
    HWND window_;
    std::map<uint16_t, GlobalBlock> replies_;
};

}
