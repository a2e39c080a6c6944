// STATMON: keeps the poll list and the representative NMMs under poll, and raises status traps.
#pragma once

#include "platform/programs.h"

namespace norvessa::polling {

Program statmonProgram();

enum StatmonCommand : uint16_t { ModifyPollList = 100, TurnPollListOn, TurnPollListOff };

/// Sent to the POLL window with a pointer to a tagNETADDR; answers 1 when that device is reported up.
constexpr MessageId WM_POLL_IS_DEVICE_UP = WM_USER + 49;

}
