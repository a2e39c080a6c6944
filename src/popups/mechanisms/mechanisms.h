// The three popup mechanism libraries: CHARTBOX (generic), ACTIVITY and RECORDER.
#pragma once

namespace norvessa::mechanisms {

/// Adds them to the desktop's module table.
void registerPopupMechanisms();

}
