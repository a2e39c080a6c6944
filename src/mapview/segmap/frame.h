// The state of the program and of each of its map windows.
#pragma once

#include "mapview/model/document.h"
#include "mapview/segmap/menus.h"
#include "mapview/segmap/requests.h"
#include "platform/desktop.h"

namespace norvessa::mapview {

struct MapFrame;

struct Segmap {
    HWND objectWindow = 0;
    std::vector<MapFrame*> maps; ///< The open ones, oldest first.
    std::optional<Menus> menus;  ///< Built for the first map.
    bool printing = false;
    bool openedAnyMap = false; ///< A window has shown a map, read or built; the exit status is 0 only then.

    HWND hFindMapWindow(const tagNETADDR& key) const;
};

/// Outlives its window for as long as a message to that window is being handled, so after a box or a dialog
/// it is still there, but may no longer be open().
struct MapFrame : tagMAPWINDOW {
    explicit MapFrame(Segmap& owner) : program(owner) {}

    Segmap& program;
    HWND window = 0;
    HWND mapChild = 0;
    MapRequests requests;
    bool busy = false; ///< From a request's start until the map is built. The mouse is ignored meanwhile.
    bool askingToSave = false;
    /// Asked before the suite ends, the operator let the changes go: they go with that end, unless it is
    /// refused or the map changes again.
    struct EndAgreement {
        EndRound round = 0;
        uint32_t changes = 0;
    };
    std::optional<EndAgreement> endAgreed;
    std::string statusText;

    bool open() const { return isWindow(window); }
    bool isEndAgreed() const {
        return endAgreed && endAgreed->changes == changes && isSystemEndRoundStanding(endAgreed->round);
    }
    /// "PL IP - " and the key address.
    void showKeyInStatusBar() { statusText = "PL IP - " + key.text(); }
};

/// `map` brings the key address, and a title and a community when the command line had them.
bool bOpenMapWindow(Segmap& program, FlatMap map);
/// Null for a window that is no map frame.
MapFrame* mapOfWindow(HWND window);

/// Shows the map anew after objects, names or the view have changed.
void refresh(MapFrame& frame);
void vSetMapBusy(MapFrame& frame, bool busy);
/// Also takes its bridges off the poll list.
void vFreeMapModel(MapFrame& frame);
/// Brings a map window to the front, restoring it when it is minimized.
void bringToFront(HWND window);

void runCommand(MapFrame& frame, uint16_t command);
LRESULT WNDPROCMAP(MapFrame& frame, const MSG& msg);

}
