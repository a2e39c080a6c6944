// How the popup mechanism libraries and PANELD, which polls for them, talk to each other.
#pragma once

#include "platform/windows.h"

namespace norvessa::inline shared {

constexpr std::string_view popupServerTitle = "Popup Server";

// wParam is a key, whose low bits are the popup id. The answer is the slot's number (from 1), or 0.
constexpr uint16_t popupIdMask = 0x0FFF;
/// Sent. lParam: a tagADDPOPUP.
inline const MessageId WM_ADD_POPUP = registerWindowMessage("WM_ADD_POPUP");
inline const MessageId WM_DELETE_POPUP = registerWindowMessage("WM_DELETE_POPUP");
/// lParam: a PopupChange in the low word, the value in the high word.
inline const MessageId WM_CHANGE_POPUP = registerWindowMessage("WM_CHANGE_POPUP");
/// Sent. lParam: a tagSETMIB, whose set request goes out once.
inline const MessageId WM_SET_MIB = registerWindowMessage("WM_SET_MIB");
/// Makes a resting slot due.
inline const MessageId WM_SUBMIT = registerWindowMessage("WM_SUBMIT");
/// Puts the slots of a popup in step. wParam: the popup id. Answers how many it has.
inline const MessageId WM_SYNCPOLL = registerWindowMessage("WM_SYNCPOLL");
inline const MessageId WM_FREE_DLL = registerWindowMessage("WM_FREE_DLL");

enum PopupChange : uint16_t { ChangeLibrary = 1, ChangeKey, ChangeInterval, ChangeRequest };
enum PollStatus : uint16_t { PollNoReply = 2, PollSendFailed = 8 };

#pragma pack(push, 1)
struct tagSETMIB {
    HINSTANCE library = 0;
    HGLOBAL request = 0; ///< Becomes PANELD's, even when it refuses.
};

struct tagADDPOPUP {
    tagSETMIB poll;
    int16_t interval = 0; ///< Seconds; negative for one request only.
    uint16_t sync = 0;
};
#pragma pack(pop)
static_assert(sizeof(tagADDPOPUP) == 8);

// What PANELD looks up by name in a slot's library.
/// iXGetService, iXRangeService and iXSetService. The reply is valid only during the call.
using ReplyService = int16_t(uint16_t key, HGLOBAL reply);
/// iXPollStatusChange; `status` is a PollStatus.
using PollStatusChange = int16_t(uint16_t key, uint16_t status);
/// iXDBChange, with the parameters of WM_QNDX_DB_CHANGE.
using DescriptionChange = int16_t(uint16_t key, WPARAM kind, uint32_t record);

}
