// Settings, the trace file, and building requests.
#include "polling/statmon/context.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "services/devdb/agntbook.h"
#include "translator/translator.h"

namespace norvessa::polling {
namespace {

// Loads the poller's settings, writes the trace, and turns a `PollRequest` into a memory block for
// the translator: a header, then the data at a fixed offset. Community and time-out are looked up
// while the block is built. Traps go out by the same call as requests, and those held back wait in
// a list until `sendHeldTraps`.
constexpr std::string_view traceFile = "STATMON.TRC";
constexpr Millis shortestReloadPeriod = 55ms;

}

Settings Settings::load() {
    const IniFile ini(coreIni);
    const auto number = [&](std::string_view key, int fallback) {
        return ini.number("poller", key, fallback);
    };
    // A period below 55 ms, including 0 or a negative number, is raised to 55 ms. The trap status
    // must be exactly 1 to count, while the other two switches accept any number but 0.
    return {std::max<Millis>(Millis(number("timer", 30000)), shortestReloadPeriod),
            number("Initial Trap Status", 0) == 1, number("TraceLevel", 0) != 0,
            number("ManualReset", 0) != 0};
}

// If the file cannot be started anew, `toFile_` stays false and later lines go to the debug output
// alone.
Trace::Trace(bool toFile)
    : toFile_(toFile && replaceFile(traceFile, formatTime("%H:%M:%S") + " Statmon starting ...\n")) {}

Trace::~Trace() {
    if (toFile_)
        appendFile(traceFile, "\n\r--------");
}

void Trace::operator()(std::string_view line) const {
    // The time pattern is formatted before the line is appended, so a percent sign in the line is
    // left as it is.
    const std::string stamped = formatTime("\n%H:%M:%S ").append(line);
    outputDebugString(stamped);
    if (toFile_)
        appendFile(traceFile, stamped);
}

// `least` must not exceed 60 s, as `std::clamp` requires. By default 0 gives 5 s and 90 gives 60
// s.
Millis boundedTimeout(uint16_t seconds, Millis least) {
    return std::clamp<Millis>(std::chrono::seconds(seconds), least, 60s);
}

GlobalBlock Context::build(const PollRequest& request) const {
    std::string community;
    uint16_t seconds = 0;
    // Without an address to look up, the community stays empty and the time-out becomes the least
    // one, unless the request brings its own.
    if (!request.communityOf.empty())
        bGetSnmpParams(request.communityOf,
                       request.service == ServiceSetName ? ParamWriteCommunity : ParamReadCommunity,
                       &community, seconds);
    tagHPD header{.marker = 0,
                  .replyWindow = pollWindow,
                  .requestId = request.id,
                  .service = request.service,
                  .timeoutMs =
                      timeoutField(request.timeout != 0ms ? request.timeout : boundedTimeout(seconds)),
                  .dataSize = request.dataSize,
                  .target = request.target};
    header.community = community;
    // The block is sized by `dataSize`, not by the data given, so a request can carry room and no
    // data.
    GlobalBlock block = GlobalBlock::allocate(requestFormDataOffset + request.dataSize);
    ByteWriter(block.lock().bytes()).record(header).seek(requestFormDataOffset).bytes(request.data);
    return block;
}

bool Context::submit(const PollRequest& request) const {
    return submitRequest(build(request));
}

void Context::sendTrap(HGLOBAL trap) const {
    if (!submitRequest(GlobalBlock(trap)))
        trace("*** A status trap could not be built or sent\n");
}

void Context::sendHeldTraps() {
    // The list is emptied before sending, so a trap held during the loop waits for the next call.
    for (GlobalBlock& trap : std::exchange(heldTraps_, {}))
        sendTrap(trap.release());
}

}
