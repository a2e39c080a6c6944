// NODEDIAG's command line.
#pragma once

#include "shared/locator.h"

namespace norvessa::nodediag {

enum class ViewKind { None, Echo, Profile, Nodes, Isolating, NonIsolating, Ring, M9Ring };
enum class ProfileKind { Concentrator, Nmm, Host, Node };

struct Options {
    ViewKind view = ViewKind::None; ///< Set even when the rest is invalid, for the caption.
    ProfileKind profile = ProfileKind::Concentrator;
    tagNETADDR address;
    std::string community;       ///< Empty: the description database's.
    uint16_t timeoutSeconds = 0; ///< 0: the description database's.
    tagCOMPLOCATOR locator;
    bool outOfBand = false;
};

/// False when the command line is invalid.
[[nodiscard]] bool parseCommandLine(const std::vector<std::string>& words, Options& options);

}
