// Loading, calling and unloading the mechanism libraries.
#include "popups/panelkit/libraries.h"

#include "platform/ini.h"
#include "services/core/nmcore.h"

namespace norvessa::inline panelkit {
namespace {

constexpr size_t longestLibraryName = 19;

struct SharedData {
    std::array<HINSTANCE, PopupTypeLimit> libraries{};
    uint16_t lastId = 0;
};

void unloadWhenEmpty(uint16_t type) {
    const auto count = getProcAddress<int16_t()>(mechanismOf(type), "iXGetCount");
    if (count && count() <= 0)
        VFREEPOPUPDLLEX(type);
}

}

HINSTANCE mechanismOf(uint16_t type) {
    return type < PopupTypeLimit ? desktopState<SharedData>().libraries[type] : 0;
}

std::string inSuiteDirectory(std::string_view name) {
    std::string directory;
    bNmGetSuiteDir(directory);
    return directory.append(name);
}

bool loadMechanism(uint16_t type) {
    if (mechanismOf(type) != 0)
        return true;
    const std::string name = IniFile(inSuiteDirectory("POPUP.INI"))
                                 .text("Popup Mechanism", std::to_string(type))
                                 .substr(0, longestLibraryName);
    const HINSTANCE library = name.empty() ? 0 : loadLibrary(inSuiteDirectory(name));
    if (started(library))
        desktopState<SharedData>().libraries.at(type) = library;
    return started(library);
}

uint16_t WGETNEXTID(uint16_t advance) {
    uint16_t& lastId = desktopState<SharedData>().lastId;
    if (lastId >= lastPopupId)
        return 0;
    return advance ? ++lastId : lastId + 1;
}

void VFREEPOPUPDLLEX(uint16_t type) {
    for (uint16_t slot = 0; slot < PopupTypeLimit; ++slot)
        if ((slot == type || type >= PopupTypeLimit) && mechanismOf(slot) != 0)
            freeLibrary(std::exchange(desktopState<SharedData>().libraries[slot], 0));
}

void VFREEPOPUPDLL(uint16_t) {}

int16_t WEP(int16_t) {
    VFREEPOPUPDLLEX(PopupTypeLimit);
    return 1;
}

int16_t IDESTROYPOPUP(HPOPUP popup) {
    const int16_t result = forward(popup, "iXDestroyPopup");
    unloadWhenEmpty(highWord(popup));
    return result;
}

void VOWNERDESTROY(HWND owner) {
    for (uint16_t type = 0; type < PopupTypeLimit; ++type) {
        if (const auto ownerGone = getProcAddress<void(HWND)>(mechanismOf(type), "vXOwnerDestroy"))
            ownerGone(owner);
        unloadWhenEmpty(type);
    }
}

}
