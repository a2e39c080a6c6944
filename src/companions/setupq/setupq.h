// SETUPQ: the queue of switch configuration requests. Each runs in a task of its own.
#pragma once

#include "services/layoutq/ticket_table.h"

namespace norvessa::setupq {

enum CfgRequestKind : uint8_t { CfgSwitchTable = 2 };

/// `access` is a tagDEVACCESS block, and stays the caller's.
[[nodiscard]] uint16_t hSubmitCfgRequest(uint16_t, CfgRequestKind kind, uint16_t timeout, HGLOBAL access);
/// With RequestDone the result is a block for readSwitchReply, which is now the caller's.
[[nodiscard]] HGLOBAL hPollCfgRequest(uint16_t request, RequestState& state);
void vCancelCfgRequest(uint16_t request);

}
