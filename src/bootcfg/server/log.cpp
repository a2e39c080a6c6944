// The boot server's log.
#include "bootcfg/server/log.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/text.h"

namespace norvessa::bootcfg {
namespace {

constexpr std::string_view logFile = "netbootd.out";
constexpr std::string_view tftpPrefix = "TFTP : ";

}

bool ServerLog::createFile() {
    return replaceFile(logFile, "");
}

void ServerLog::breport(std::string_view text, Verbosity level) {
    if (verbose >= level)
        write("BOOTP: ", text);
}

void ServerLog::cn_inform(std::string_view text, Verbosity level) {
    if (verbose >= level)
        write(tftpPrefix, text);
}

void ServerLog::cn_log(std::string_view text, int code, Verbosity level) {
    if (verbose < level)
        return;
    write(tftpPrefix, fmt::format("Error Code = {}", code));
    // The file gets this text without date, time or prefix, as a continuation of the code's line;
    // the window still gets a full line.
    write(tftpPrefix, text, true);
}

// Takes no level, so `verbose` cannot silence it.
void ServerLog::dispnet_err(std::string_view text) {
    write("NET  : ", text);
}

void ServerLog::write(std::string_view prefix, std::string_view text, bool continued) {
    if (!bLogOK && !bOpenFile)
        return;
    // Only the text is escaped; the date, prefix and closing line break are added afterwards and
    // go out as they are.
    const std::string safe = escapeForLog(text);
    const std::string date = formatTime("%a %-m-%d-%y  ");
    const std::string line = fmt::format("{}{}{}", formatTime("%H:%M:%S  "), prefix, safe);
    // Calling an empty std::function throws, so `window` is tested even when `bLogOK` is set.
    if (bLogOK && window)
        window(date, line);
    if (bOpenFile)
        appendFile(logFile, (continued ? safe : date + line) + "\r\n");
}

}
