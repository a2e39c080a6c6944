// AGENTSET's settings: marquel.ini, and the boot server's paths in WIN.INI.
#pragma once

#include "bootcfg/agentset/agentset.h"

#include <map>
#include <set>

namespace norvessa::bootcfg {

constexpr std::string_view marquelIni = "marquel.ini";

/// marquel.ini as it is when this is made.
struct ModuleSettings {
    ModuleSettings();

    bool ezExtension = false;
    bool debug = false;
    std::vector<tagSTATICMODULE> modules;
    std::map<int, int> nmmTypes, subImageCounts; ///< By module id.
    std::vector<int> subImageModules;
    std::set<int> skipCfg;
    std::set<std::array<int, 3>> macPrefixes;
    std::vector<std::string> ethernetModels, tokenRingModels;
};

/// A key of WIN.INI [NETBOOTD]. When it is missing, the operator is told.
std::optional<std::string> bootServerSetting(std::string_view key);
/// The same for a folder, which then ends with a separator.
std::optional<std::string> bootServerFolder(std::string_view key);

}
