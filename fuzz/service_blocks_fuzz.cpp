// Blocks that other programs hand over by handle, each on a desktop of its own. The first byte picks the
// receiver, the rest is a script of what it is handed:
//   0  SHEETD's service requests: the request's fields, then its three texts;
//   1  PANELD's popup registrations and changes, with request blocks that are built and then damaged;
//   2  BINDSCAN's result blocks: records, some with nested blocks, offered to a client that takes a few.
// Whatever the blocks hold, nothing may crash, and no block may be left behind once the desktop ends.
#include "discovery/bindscan/delivery.h"
#include "discovery/scankit/blocks.h"
#include "popups/paneld/paneld.h"
#include "popups/sheetd/sheetd.h"
#include "require.h"
#include "services/reqpack/reqpack.h"
#include "shared/discovery_results.h"
#include "shared/messages.h"
#include "shared/popup_server.h"
#include "shared/sheet_service.h"
#include "support/test_desktop.h"
#include "translator/translator.h"

using namespace norvessa;
using norvessa::fuzz::require;
using norvessa::fuzz::requireNoBlocksLeft;

namespace {

void settle(Millis duration = 1ms) {
    // The condition never holds, so messages are pumped for the whole duration.
    pumpUntil([] { return false; }, duration);
}

/// A length of 255 stands for a text that is absent.
std::optional<std::string> textOf(ByteReader& script) {
    constexpr uint8_t absent = 255;
    const uint8_t length = script.u8();
    if (length == absent)
        return std::nullopt;
    // A length beyond the end of the script is cut: 10 with 4 bytes left gives 4 characters. A
    // length of 0 gives an empty text, which is not the same as an absent one.
    return std::string(asText(script.bytes(std::min<size_t>(length, script.remaining()))));
}

// The pointer leads into the optional's own text, so the optional must stay alive and unchanged
// while the pointer is in use.
const char* pointerTo(const std::optional<std::string>& text) {
    return text ? text->c_str() : nullptr;
}

// SHEETD

void serveSheets(ByteReader& script) {
    // The program must be registered before it can be started by name, and its window is looked up
    // after that.
    registerProgram(sheetd::sheetdProgram());
    winExec("sheetd");
    const HWND server = findWindowByTitle(sheetServerTitle);
    require(server != 0);
    const test::Mailbox client;
    // The cap keeps a long script from making one run endless.
    for (int requests = 0; script.remaining() > 0 && requests < 32; ++requests) {
        // Braced initialisers run from left to right, so the kind's byte is read before the slot's
        // word.
        tagSHEETREQUEST request{.kind = script.u8(), .slot = script.i16()};
        request.owner = script.u8() & 1 ? client.window : 0;
        request.x = script.i16();
        request.y = script.i16();
        request.cx = script.i16();
        request.cy = script.i16();
        request.flags = script.u32();
        request.sortColumn = script.u16();
        for (uint16_t& column : request.columns)
            column = script.u8();
        // All three texts are read whatever the kind is, so the script's layout does not depend on
        // the request.
        const auto titles = textOf(script), rowTitles = textOf(script), rows = textOf(script);
        // A saved sheet stays in the home.
        const bool saving = request.kind == SheetSave;
        // When saving, the script decides only whether there is a path; its text never becomes
        // one.
        request.text1 = saving && titles ? "C:\\sheet.txt" : pointerTo(titles);
        request.text2 = pointerTo(rowTitles);
        request.text3 = pointerTo(rows);
        // The request and its texts live for this turn of the loop, so the receiver must not keep
        // pointers to them.
        sendMessage(server, WM_SSPP_SERVICE, 0, toLParam(&request));
        settle();
    }
}

// PANELD

int16_t ignoreReply(uint16_t, HGLOBAL) {
    return 0;
}
int16_t ignoreStatus(uint16_t, uint16_t) {
    return 0;
}
int16_t ignoreChange(uint16_t, WPARAM, uint32_t) {
    return 0;
}

/// A request that PANELD could have been given, with some of its bytes replaced.
HGLOBAL damagedRequest(ByteReader& script) {
    constexpr RequestKind kinds[] = {RequestGet, RequestTable, RequestSet, RequestRange};
    const RequestKind kind = kinds[script.u8() % std::size(kinds)];
    GlobalBlock block = buildRequest({kind == RequestRange || kind == RequestTable ? "ifTable" : "sysName"},
                                     kind, {*tagNETADDR::parse("10.0.0.2"), "fuzz", 5});
    require(bool(block));
    const Locked locked = block.lock();
    const ByteSpan bytes = locked.bytes();
    for (int patches = script.u8() % 8; patches > 0 && script.remaining() > 0; --patches) {
        // The modulo keeps the start inside the block, and the copy is clipped at its end: in 40
        // bytes, a patch of 12 at offset 35 writes 5. The rest of the patch is still used up from
        // the script.
        const size_t offset = script.u16() % bytes.size();
        const ByteView patch = script.bytes(std::min<size_t>(script.u8() % 16, script.remaining()));
        std::ranges::copy(patch.first(std::min(patch.size(), bytes.size() - offset)), bytes.begin() + offset);
    }
    // The caller gets the handle and with it the duty to free the block or pass it on. The lock
    // ends as the function returns.
    return block.release();
}

void servePopups(ByteReader& script) {
    registerTranslatorModules();
    // Stands in for the module of a popup's owner. Its functions drop what they are told, so
    // nothing feeds back into the server.
    registerModule({"fuzzpopup",
                    {{"iXGetService", &ignoreReply},
                     {"iXRangeService", &ignoreReply},
                     {"iXSetService", &ignoreReply},
                     {"iXPollStatusChange", &ignoreStatus},
                     {"iXDBChange", &ignoreChange}}});
    // Held until the function returns, so the handle stays valid through the final wait as well.
    const Library library("fuzzpopup");
    registerProgram(paneld::paneldProgram());
    winExec("paneld");
    const HWND server = findWindowByTitle(popupServerTitle);
    require(server != 0);
    const MessageId messages[] = {WM_ADD_POPUP, WM_SET_MIB,  WM_DELETE_POPUP, WM_CHANGE_POPUP,
                                  WM_SUBMIT,    WM_SYNCPOLL, WM_FREE_DLL,     WM_QNDX_DB_CHANGE};
    for (int steps = 0; script.remaining() > 0 && steps < 32; ++steps) {
        const MessageId message = messages[script.u8() % std::size(messages)];
        const uint16_t key = script.u16();
        // An odd byte names the real module; an even one is followed by any word as the owner.
        const HINSTANCE owner = script.u8() & 1 ? library.handle() : script.u16();
        if (message == WM_ADD_POPUP) {
            // The result is not looked at and the request is not freed here, so it falls to the
            // receiver to free it even when it refuses. Otherwise the check at the end of the run
            // finds the block.
            const tagADDPOPUP poll{{owner, damagedRequest(script)}, script.i16(), script.u8()};
            sendMessage(server, message, key, toLParam(&poll));
        } else if (message == WM_SET_MIB) {
            const tagSETMIB poll{owner, damagedRequest(script)};
            sendMessage(server, message, key, toLParam(&poll));
        } else if (message == WM_CHANGE_POPUP) {
            const uint16_t selector = script.u8() % 5;
            // For ChangeRequest the value is the handle of a new block, for the other selectors a
            // plain word.
            const uint16_t value = selector == ChangeRequest ? damagedRequest(script) : script.u16();
            // The selector takes the low word and the value the high one: 2 with 0x1234 gives
            // 0x12340002. A result of 0 means refusal, and the temporary GlobalBlock below then
            // frees the request.
            const LRESULT slot =
                sendMessage(server, message, key, static_cast<LPARAM>(selector | uint32_t{value} << 16));
            // A request that is refused stays the sender's.
            if (selector == ChangeRequest && slot == 0)
                GlobalBlock{value};
        } else {
            sendMessage(server, message, key, script.u16());
        }
        // Waits from 0 to 12.75 seconds (255 * 50 ms), so that polls can fall due between steps.
        settle(Millis(script.u8() * 50));
    }
    // Goes on well past the longest pause between steps, while the module is still loaded.
    settle(70s);
}

// BINDSCAN

struct Taken {
    // How many records the client takes at each call, in order; later calls take all they are
    // offered.
    std::vector<uint16_t> acceptedPerCall;
    size_t calls = 0;
    size_t records = 0;
};
Taken& taken() {
    // The state belongs to the desktop, so each input starts from zero. The callback is a plain
    // function and cannot carry state of its own.
    return desktopState<Taken>();
}

int32_t takeSome(uint16_t code, uint16_t count, HGLOBAL block, HINSTANCE, TaskId, HWND, uint16_t,
                 uint16_t* accepted) {
    Taken& state = taken();
    if (code != CallbackRecords)
        return 0;
    // The block must really hold as many records as the call claims.
    require(scankit::recordsIn<scankit::tagDISCDEVICE>(block, count).has_value());
    const uint16_t most =
        state.calls < state.acceptedPerCall.size() ? state.acceptedPerCall[state.calls] : count;
    ++state.calls;
    *accepted = std::min(count, most);
    state.records += *accepted;
    // Offered 10 with a limit of 4, the client accepts 4 and refuses the rest; with a limit of 20
    // it accepts all 10 and returns 0.
    return *accepted < count ? restRefused : 0;
}

void deliverResults(ByteReader& script) {
    using scankit::tagDISCDEVICE;
    // The window's one task is to hand out the address of takeSome when asked for the callback.
    const HWND client = createWindow({"DiscoveryClient", "", [](const MSG& msg) -> LRESULT {
                                          return msg.message == WM_QNDX_GET_CALLBACK
                                                     ? reinterpret_cast<LRESULT>(&takeSome)
                                                     : 0;
                                      }});
    for (int calls = script.u8() % 8; calls > 0; --calls)
        taken().acceptedPerCall.push_back(script.u8());

    // Owns the nested blocks until the function returns, after the delivery is gone, so the
    // handles in the records stay valid throughout.
    std::vector<GlobalBlock> nestedBlocks;
    std::vector<tagDISCDEVICE> records;
    while (script.remaining() > 0 && records.size() < 600) {
        tagDISCDEVICE record = script.record<tagDISCDEVICE>();
        // A nested handle is one of ours, or none, or whatever the bytes say.
        const uint8_t nested = script.u8();
        if (nested % 3 == 0) {
            record.nested = 0;
        } else if (nested % 3 == 1) {
            // The copies are made before record.nested is set, so they keep the raw handle from
            // the script. A byte of 7 gives 3 copies, a byte of 4 a block of none.
            const std::vector<tagDISCDEVICE> inner(nested % 4, record);
            nestedBlocks.push_back(scankit::blockOf<tagDISCDEVICE>(inner));
            record.nested = nestedBlocks.back().handle();
        }
        records.push_back(record);
    }
    {
        bindscan::Delivery delivery;
        delivery.connect(client, {0, currentTask(), client, 1});
        delivery.deliver(records);
        // A client that accepts nothing would keep the queue filled, so the number of ticks is
        // bounded.
        for (int ticks = 0; ticks < 8 && delivery.queuedBlocks() > 0; ++ticks)
            delivery.deliverQueued();
        delivery.reportEnd();
    }
    destroyWindow(client);
}

}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    ByteReader script({data + 1, size - 1});
    {
        test::TestDesktop desktop;
        switch (data[0] % 3) {
        case 0: serveSheets(script); break;
        case 1: servePopups(script); break;
        default: deliverResults(script); break;
        }
        // The script may already have brought the desktop down; the shutdown is for one that still
        // has windows.
        if (!desktopEnding() && !enumWindows().empty())
            shutDownSuite();
        settle(5s);
        // This comes after the receiver has returned, so blocks held by its locals are already
        // freed and do not count as left behind.
        requireNoBlocksLeft(desktop.finish());
    }
    return 0;
}
