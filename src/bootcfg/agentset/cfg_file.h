// A device's configuration (CFG) file, in the MIB dialect of multi-interface agents or the keyword dialect.
#pragma once

#include "bootcfg/agentset/device_setup.h"

namespace norvessa::bootcfg {

/// The image lines, the template with the device's values filled in, and the values that it lacks.
std::string buildCfgText(const DeviceSetup& setup, std::string_view templateText);

/// As the export reads them: from any line that mentions a key, up to a quote or 20 characters.
Communities mentionedCommunities(std::string_view text, bool mibDialect);
/// As buildCfgText wrote them, whole. Where no line starts with the key, a mention counts.
Communities assignedCommunities(std::string_view text, bool mibDialect);
std::string communityComments(const Communities& communities, bool mibDialect);

}
