// The boot server's log, which goes to its window and to its file, and its traces.
#pragma once

#include "platform/tasks.h"

#include <fmt/format.h>

namespace norvessa::bootcfg {

enum Verbosity { Summary = 1, Informational, Debug };

/// Every line is escaped, since most of them quote a client. A line is written when `verbose` is at least
/// its level.
class ServerLog {
public:
    Verbosity verbose = Summary;
    int debug = 1;
    bool bLogOK = false;    ///< Lines go to the window.
    bool bOpenFile = false; ///< Lines go to the file.
    std::function<void(const std::string& date, const std::string& line)> window;

    /// Starts an empty file in the current directory.
    [[nodiscard]] bool createFile();

    void breport(std::string_view text, Verbosity level = Summary);
    void cn_inform(std::string_view text, Verbosity level = Summary);
    /// The TFTP error code on a line of its own, then the text.
    void cn_log(std::string_view text, int code, Verbosity level = Summary);
    void dispnet_err(std::string_view text);

    /// To the debugger output, when `debug` is above `level`.
    template <class... Values>
    void trace(int level, fmt::format_string<Values...> format, Values&&... values) const {
        if (debug > level)
            outputDebugString(fmt::format(format, std::forward<Values>(values)...) + "\n");
    }

    /// To the debugger output, when `verbose` is Debug.
    template <class... Values>
    void traceSocket(fmt::format_string<Values...> format, Values&&... values) const {
        if (verbose == Debug)
            outputDebugString(fmt::format(format, std::forward<Values>(values)...) + "\n");
    }

private:
    void write(std::string_view prefix, std::string_view text, bool continued = false);
};

/// Trace levels.
constexpr int traceAlways = -1;
constexpr int traceRetries = 1;
constexpr int tracePackets = 2;

}
