// The server-launch protocol, both sides: NODESCAN and MAPFEED start a server with
//   PROGRAM -mMESSAGE -iINDEX -cWINDOW -nADDRESS -tSECONDS -rCOMMUNITY
// the server posts MESSAGE to WINDOW when it is done, and the starter then closes the server's window.
#pragma once

#include "platform/memory.h"
#include "platform/programs.h"
#include "platform/windows.h"
#include "shared/net_address.h"

namespace norvessa::inline services {

/// lParam: the node data block in the low word, the server's window in the high word.
inline const MessageId WM_SPAWNNTS = registerWindowMessage("SPAWNNTS");
/// wParam: the index; lParam: the server's window in the low word, its status in the high word.
inline const MessageId WM_MAPFEED_MESSAGE = registerWindowMessage("MapFeedMessage");

struct ServerRequest {
    MessageId replyMessage = 0;
    uint16_t index = 0;
    HWND client = 0;
    tagDEVACCESS device;
};

/// The result is that of startProgram. `tail` is one more argument, such as "-lS".
HINSTANCE startServer(std::string_view program, const ServerRequest& request, Show show,
                      std::string_view tail = {});

struct ServerReply {
    uint16_t index; ///< Only WM_MAPFEED_MESSAGE carries one.
    HWND server;
    HGLOBAL status; ///< The block with the server's findings, which is now the starter's; 0 on failure.
};
ServerReply readServerReply(const MSG& msg);
inline void closeServer(const ServerReply& reply) {
    postMessage(reply.server, WM_CLOSE);
}

/// The whole life of a server; returns its exit status. `work` may wait, and gives no block on failure. The
/// server always reports, and ends when it is closed, its starter is gone or the suite shuts down.
int runServer(const Launch& launch, const std::function<GlobalBlock(const tagDEVACCESS&)>& work);

}
