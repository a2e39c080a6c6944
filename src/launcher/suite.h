// The table of the suite's programs and modules.
#pragma once

namespace norvessa::launcher {

/// Makes them all known to the current desktop.
void registerSuite();

}
