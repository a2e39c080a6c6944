// The diagnostic hook. It records nothing: callers see only results. NORVESSA_DEBUG shows what it is told.
#pragma once

#include "platform/tasks.h"

namespace norvessa::probeapi {

enum class Fault {
    TableFull = 31,
    NoDataRoot = 78,
    NoMemory = 79,
    CaptureFile = 81,
    NoStatusColumn = 90,
    Registry = 91,
    UnknownHost = 92,
    Session = 93,
    ChannelTable = 94,
    NoValue = 95,
    ChannelRequest = 96,
    UnknownChannel = 98,
    ChannelExists = 99,
    NoTemplate = 100,
    NotReady = 102,
    NoBuffer = 103,
    DownloadRunning = 105,
    BadStatusClass = 106,
    BadFilters = 107,
    NoChannelTable = 108,
    NoDownload = 109,
    BufferWraps = 110,
    TrapSession = 112,
};

/// Both give false, so that a refusal reads `return fail(reason)`.
inline bool fail(std::string_view text) {
    outputDebugString("PROBELNK: " + std::string(text) + '\n');
    return false;
}
inline bool fail(Fault code) {
    return fail("error " + std::to_string(static_cast<int>(code)));
}

}
