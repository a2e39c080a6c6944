// AGENTSET's start and its smaller exports.
#include "bootcfg/agentset/cfg_file.h"
#include "bootcfg/agentset/dialog_controls.h"
#include "bootcfg/agentset/library.h"
#include "bootcfg/agentset/module_maps.h"
#include "bootcfg/agentset/setup_dialog.h"
#include "bootcfg/agentset/setup_view.h"
#include "platform/desktop.h"
#include "platform/file_update.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/memory.h"
#include "platform/text.h"

namespace norvessa::bootcfg {
namespace {

// A null pointer from a caller reads as empty text, because a string_view must not be built from
// null.
std::string_view textOf(const char* text) {
    return text ? text : "";
}

/// A path of a caller, where a bare file name means that file in the home.
std::string pathOf(const char* path) {
    // Null is turned into empty text first, so every export that takes a path through here accepts
    // a null pointer.
    return inHomeIfBare(textOf(path));
}

/// A table without rows still gets a block, so that 0 means failure alone.
template <class Row>
HGLOBAL toBlock(const std::optional<std::vector<Row>>& rows, uint16_t* count) {
    // The count goes out in 16 bits, so rows beyond 65535 are left out rather than reported with a
    // wrapped count.
    const size_t size = rows ? std::min<size_t>(rows->size(), UINT16_MAX) : 0;
    GlobalBlock block = rows ? GlobalBlock::allocate(std::max<size_t>(size, 1) * sizeof(Row)) : GlobalBlock();
    if (block)
        std::copy_n(rows->begin(), size, block.lock().asArray<Row>().begin());
    // The count is written on failure too, as 0. A caller that passes null for it still gets the
    // block.
    if (count)
        *count = block ? size : 0;
    // Ownership passes to the caller, who ends it with UIFREECFGBLOCK.
    return block.release();
}

// Makes an empty table a failure for toBlock. READSTATICMODULE and HCREATEMODULEMAP therefore
// return 0 when there are no rows, while READMODULEVERSIONMAP returns a block with a count of 0
// for a file that has none.
template <class Row>
std::optional<std::vector<Row>> unlessEmpty(std::vector<Row> rows) {
    return rows.empty() ? std::nullopt : std::optional(std::move(rows));
}

// Copies the terminator as well and knows no buffer size, so the room must be ensured beforehand:
// getSetting compares sizes, and BGETCOMMSTRINGFROMCFGFILE relies on the 20-character limit of
// mentionedCommunities.
void copyOut(const std::string& text, char* buffer) {
    std::copy_n(text.c_str(), text.size() + 1, buffer);
}

// `size` includes the terminator: a value of 12 characters needs a size of at least 13. A value
// that does not fit is not cut; the result is 0 and the buffer stays as it was.
int getSetting(std::string_view key, char* buffer, uint16_t size) {
    const auto value = bootServerSetting(key);
    if (!value || !buffer || value->size() >= size)
        return 0;
    copyOut(*value, buffer);
    return 1;
}

}

LibraryData& library() {
    auto& data = desktopState<LibraryData>();
    // The flag is set before the work is done, so a call that arrives while writeModuleFile is
    // still running gets the data and does not start the library again.
    if (!std::exchange(data.started, true)) {
        data.contextHelp = IniFile(coreIni).number("Preference", "ContextHelp", 0) != 0;
        writeModuleFile();
    }
    return data;
}

int SPAWNCONFIGDEVICE(HWND caller, const tagDEVSETUP* record) {
    if (isStandaloneDesktop()) // Nothing would run the dialog, and nobody could see it.
        return 0;
    // A reference, so that the handle stored below is the one that AGENTSETFILTERDLLMSG compares
    // with.
    HWND& dialog = library().dialog;
    // The handle is not cleared when the dialog closes, so only isWindow tells whether it is still
    // open. An open dialog is brought forward, `record` is ignored, and the result is 0 because no
    // new dialog was made.
    if (isWindow(dialog)) {
        sendMessage(dialog, WM_ACTIVATE, 1);
        return 0;
    }
    dialog = openSetupDialog(caller, record);
    return dialog != 0;
}

int AGENTSETFILTERDLLMSG(const MSG* msg) {
    // Without the test against 0, a message that belongs to no window would match while no dialog
    // has been opened. Only messages to the dialog window itself count, not those to its controls.
    const bool ours = msg && msg->hwnd != 0 && msg->hwnd == library().dialog;
    if (ours)
        dispatchMessage(*msg);
    // Nonzero tells the caller's message loop that the message has been dispatched here and must
    // not be dispatched again.
    return ours;
}

int CREATEMODULEVERSIONMAP() {
    return writeModuleFile();
}

HGLOBAL READMODULEVERSIONMAP(const char* fileName, uint16_t* count) {
    // Starting the library first makes sure that module.txt has been written before a caller asks
    // to read it.
    library();
    return toBlock(readVersions(textOf(fileName)), count);
}

HGLOBAL READSTATICMODULE(uint16_t* count) {
    return toBlock(unlessEmpty(ModuleSettings().modules), count);
}

HGLOBAL HCREATEMODULEMAP(uint16_t* count) {
    // buildModuleMap reads module.txt, which the library's start writes.
    library();
    return toBlock(unlessEmpty(buildModuleMap()), count);
}

int REGISTERCONFIGDEVICE(HWND) {
    // Calls are counted, not windows: a window that registers twice must also unregister twice.
    ++library().registeredApps;
    return 1;
}

int UNREGISTERCONFIGDEVICE(HWND) {
    int16_t& count = library().registeredApps;
    // The subtraction is done in int, and the count stops at 0, so a surplus call cannot make it
    // negative.
    count = std::max(count - 1, 0);
    return 1;
}

/// Does not start the library: that may show a box, and the boot server asks in the middle of a request.
int GETREGISTEREDAPPS() {
    return desktopState<LibraryData>().registeredApps;
}

// Each buffer needs room for 21 bytes, 20 characters and the terminator. A file that sets no
// community still gives 1, with the defaults filled in; on 0 neither buffer is touched.
int BGETCOMMSTRINGFROMCFGFILE(const char* path, char* read, char* write, int mibDialect) {
    const auto text = readFile(pathOf(path));
    if (!text || !read || !write)
        return 0;
    const Communities communities = mentionedCommunities(*text, mibDialect);
    copyOut(communities.read, read);
    copyOut(communities.write, write);
    return 1;
}

int SAVEREADWRITECOMMSTR(uint16_t, uint16_t, uint16_t, uint16_t, uint16_t, uint16_t) {
    return 1;
}

void VCENTERDIALOGBOX(HWND window) {
    centreOnScreen(window);
}

int ADDINFOTOFILE(const char* path, const char*, const char* read, const char* write, int, int,
                  int mibDialect) {
    const Communities communities{std::string(textOf(read)), std::string(textOf(write))};
    // A community that would end its comment line would put a line of its own in the device's file.
    if (asOneLine(communities.read) != communities.read || asOneLine(communities.write) != communities.write)
        return 0;
    // The two lines go above the existing text. They start with '#', so readCommunities skips them
    // and the communities that the file sets stay in force.
    return updateFile(pathOf(path), [&](const std::optional<std::string>& text) {
        return text ? std::optional(communityComments(communities, mibDialect) + *text) : std::nullopt;
    });
}

int BGETCFGPATH(char* buffer, uint16_t size) {
    return getSetting("ProfileDir", buffer, size);
}

int BGETBOOTPTABNAME(char* buffer, uint16_t size) {
    return getSetting("BootpFile", buffer, size);
}

int BGETIMGPATH(char* buffer, uint16_t size) {
    return getSetting("ROOTDIR", buffer, size);
}

void VSETSTATIONNETADDRESS(const tagNETADDR* address) {
    if (address)
        library().station = *address;
}

// Reads just the first three bytes of the address and looks them up among the configured prefixes:
// 00 11 22 33 44 55 is looked up as 00 11 22.
int ISQNDXMACADDR(const uint8_t* hardwareAddress) {
    return hardwareAddress && ModuleSettings().macPrefixes.contains(
                                  {hardwareAddress[0], hardwareAddress[1], hardwareAddress[2]});
}

// Success is 0 and failure is -1, unlike the exports here that return 1 for success.
int VWRITETOLOGFILE(const char* fileName, const char* text) {
    return appendFile(pathOf(fileName), textOf(text)) ? 0 : -1;
}

// Blocks from the table exports are read between this call and UIUNLOCKCFGBLOCK.
void* LPLOCKCFGBLOCK(HGLOBAL block, uint32_t* size) {
    return globalLockForCaller(block, size);
}

int UIUNLOCKCFGBLOCK(HGLOBAL block) {
    return globalUnlock(block);
}

int UIFREECFGBLOCK(HGLOBAL block) {
    return globalFree(block);
}

}
