// LAYOUTQ: the queue of topology requests between SEGMAP and MAPFEED.
#pragma once

#include "platform/windows.h"
#include "services/layoutq/ticket_table.h"

namespace norvessa::inline services {

enum TopoMode : uint8_t { TopoNewMap = 1, TopoValidate = 2 };
enum ViewType : uint8_t { ViewSegments = 0, ViewWide = 1, ViewNodes = 2 };

/// Posted to the window of this class when there is a request to take.
inline const MessageId WM_LAYOUTQ_WAKE = registerWindowMessage("WM_LAYOUTQ_WAKE");
constexpr std::string_view topologyClientClass = "MapFeedFrame";

/// Queues a copy of the tagDEVACCESS block and wakes MAPFEED, which is started when it does not run. The
/// block stays the caller's. Both modes ask for ViewSegments.
[[nodiscard]] uint16_t hSubmitTopoRequest(uint16_t, TopoMode mode, uint16_t timeout, HGLOBAL access);
/// The same for any view.
[[nodiscard]] uint16_t submitViewRequest(ViewType view, HGLOBAL access);
/// With RequestDone the result is the reply block, which is now the caller's. With RequestFailed, `reason`
/// says why when it is given.
[[nodiscard]] HGLOBAL hPollTopoRequest(uint16_t request, RequestState& state, std::string* reason = nullptr);
/// A reply that comes later is freed.
void vCancelTopoRequest(uint16_t request);

/// The oldest waiting request. Its block stays the queue's, and is valid until the request is completed.
[[nodiscard]] bool bTakeTopoRequest(uint16_t& ticket, ViewType& view, HGLOBAL& access);
/// `status` is the reply block, which becomes the queue's, or 0 for a failure, which `reason` explains.
void vCompleteTopoRequest(uint16_t ticket, uint16_t status, std::string_view reason = {});

}
