// The diagnostic hook. It records nothing: callers see only results. NORVESSA_DEBUG shows what it is told.
#pragma once

#include <string_view>

namespace norvessa::probeapi {

enum class Fault {
    TableFull = 31,
    NoDataRoot = 78,
    NoMemory = 79,
    CaptureFile = 81,
    // 83 to 88: an answer's Status.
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

/// Both give false, so that a refusal reads `return fail(reason)`. A code is told every time.
bool fail(Fault code);
/// A text is told only the first time, so that a peer cannot flood the hook. `detail` takes the place of
/// "{}".
bool fail(const char* text, std::string_view detail = {});

}
