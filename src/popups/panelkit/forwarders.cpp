// The exports that only pass a call on to a mechanism library.
#include "popups/panelkit/libraries.h"

namespace norvessa::inline panelkit {

int16_t ISHOWPOPUP(HPOPUP popup, uint16_t show) {
    return forward(popup, "iXShowPopup", show);
}

int16_t IDELETEENTRY(HPOPUP popup, uint16_t entry, uint32_t userData) {
    return forward(popup, "iXDeleteEntry", entry, userData);
}

int16_t ICOMMANDPOPUP(HPOPUP popup, uint16_t command) {
    return forward(popup, "iXCommandPopup", command);
}

int16_t ISETOWNERRECT(HPOPUP popup, uint16_t move, const tagPOPUPRECT* rect) {
    return forward(popup, "iXSetOwnerRect", move, rect);
}

int16_t IREPAINTOWNER(HPOPUP popup, uint16_t ownerToo) {
    return forward(popup, "iXRepaintOwner", ownerToo);
}

int16_t ICHANGEOPTION(HPOPUP popup, uint32_t mask, uint16_t change) {
    return forward(popup, "iXChangeOption", mask, change);
}

int16_t ISETALARM(HPOPUP popup, uint16_t entry, uint32_t low, uint32_t high) {
    return forward(popup, "iXSetAlarm", entry, low, high);
}

int16_t ISETZOOMRANGE(HPOPUP popup, uint32_t entry, const tagZOOMRANGE* range) {
    return forward(popup, "iXSetZoomRange", entry, range);
}

int16_t IOWNERMOUSEDOWN(HPOPUP popup, int16_t x, int16_t y) {
    return forward(popup, "iXOwnerMouseDown", x, y);
}

int16_t ISETAPPLDATA(HPOPUP popup, uint32_t userData) {
    return forward(popup, "iXSetApplData", userData);
}

int16_t ISHOWGENERICPOPUP(uint16_t id, uint16_t show) {
    return ISHOWPOPUP(popupHandle(id, PopupGeneric), show);
}

int16_t IDESTROYGENERICPOPUP(uint16_t id) {
    return IDESTROYPOPUP(popupHandle(id, PopupGeneric));
}

int16_t ISETGENERICOWNERRECT(uint16_t id, uint16_t move, const tagPOPUPRECT* rect) {
    return ISETOWNERRECT(popupHandle(id, PopupGeneric), move, rect);
}

int16_t IREPAINTGENERICOWNER(uint16_t id, uint16_t ownerToo) {
    return IREPAINTOWNER(popupHandle(id, PopupGeneric), ownerToo);
}

int16_t ISHOWRECORDERPOPUP(uint16_t id, uint16_t show) {
    return ISHOWPOPUP(popupHandle(id, PopupRecorder), show);
}

int16_t IDESTROYRECORDERPOPUP(uint16_t id) {
    return IDESTROYPOPUP(popupHandle(id, PopupRecorder));
}

int16_t ISETRECORDEROWNERRECT(uint16_t id, uint16_t move, const tagPOPUPRECT* rect) {
    return ISETOWNERRECT(popupHandle(id, PopupRecorder), move, rect);
}

int16_t IREPAINTRECORDEROWNER(uint16_t id, uint16_t ownerToo) {
    return IREPAINTOWNER(popupHandle(id, PopupRecorder), ownerToo);
}

int16_t ISETGENERICOPTION(uint16_t id, uint32_t value) {
    if (value > 1)
        return PopupInvalid;
    return ICHANGEOPTION(popupHandle(id, PopupGeneric), OptionTotals | OptionRates, OptionToggle);
}

int16_t ISETRECORDEROPTION(uint16_t id, uint32_t value) {
    return ISETZOOMRANGE(popupHandle(id, PopupRecorder), 0, value != 0 ? &lowestTenth : &wholeScale);
}

void VDESTROYGENERICPOPUPS(HWND owner) {
    VOWNERDESTROY(owner);
}

void VDESTROYACTIVITYPOPUPS(HWND owner) {
    VOWNERDESTROY(owner);
}

void VDESTROYRECORDERPOPUPS(HWND owner) {
    VOWNERDESTROY(owner);
}

}
