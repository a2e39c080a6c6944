// Filling the tables from the command line, a list file or the platform.
#pragma once

#include "discovery/arpsweep/sweep.h"

namespace norvessa::discovery::arp {

/// Says why when it fails. Also starts the result files.
bool bParseArpCommandLine(const Launch& launch, Context& context, Sweep& sweep);

}
