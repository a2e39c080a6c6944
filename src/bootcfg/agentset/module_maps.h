// Which images there are for each module (image.txt, module.txt), and which template goes with them.
#pragma once

#include "bootcfg/agentset/settings.h"

namespace norvessa::bootcfg {

constexpr std::string_view moduleFile = "module.txt";

/// Of a file in the suite directory; nothing when it cannot be read.
std::optional<std::vector<tagMODULEVERSION>> readVersions(std::string_view fileName);
bool writeModuleFile();
/// Empty on failure. Tells the operator of each module that lacks a template.
std::vector<tagMODULEMAP> buildModuleMap();

}
