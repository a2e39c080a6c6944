// A map frame window, from its creation to its destruction.
#include "mapview/segmap/frame.h"

#include "mapview/model/texts.h"
#include "mapview/segmap/database.h"
#include "mapview/segmap/file_commands.h"
#include "mapview/segmap/frame_view.h"
#include "mapview/segmap/numbers.h"
#include "mapview/segmap/popups.h"
#include "mapview/segmap/strings.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "ui/controls.h"

namespace norvessa::mapview {
namespace {

// Opens map windows, routes their messages and takes their state down when they are destroyed. The
// window procedures share ownership of the MapFrame, while program.maps and the window property
// hold plain pointers to it. A new window is filled from its default file or, failing that, by a
// topology request.
constexpr std::string_view frameProperty = "MapFrame";

void onDestroy(MapFrame& frame) {
    cancelRequests(frame);
    destroyPopups(frame);
    vFreeMapModel(frame);
    // The map leaves the list before the message is posted, so the message carries the number of
    // those left: 2 when one of three closes.
    std::erase(frame.program.maps, &frame);
    postMessage(frame.program.objectWindow, WM_MAPOBJ_MAPCLOSED, frame.program.maps.size());
}

LRESULT WNDPROCLEVRAY(MapFrame& frame, const MSG& msg) {
    // Returning here keeps the window, because the default handling of WM_CLOSE would destroy it.
    if (msg.message == WM_CLOSE && !mayDiscardChanges(frame))
        return 0;
    if (msg.message == WM_COMMAND)
        runCommand(frame, msg.wParam);
    else if (msg.message == WM_TIMER)
        onRequestTimer(frame, msg.wParam);
    else if (msg.message == WM_QNDX_DB_CHANGE)
        onDatabaseChange(frame, static_cast<ObjectKind>(msg.wParam), msg.lParam);
    else if (msg.message == WM_QNDX_QUERY_SHUTDOWN)
        askBeforeTheEnd(frame);
    else if (msg.message == WM_DESTROY)
        onDestroy(frame);
    return defWindowProc(msg);
}

std::string findDefaultMapFile(const tagNETADDR& key) {
    // A missing entry counts as YES; only NO, in upper or lower case, skips the file. An empty
    // result sends bInitMapWindow to the network.
    if (equalsNoCase(IniFile(winIni).text("TESK", "UseDefaultPLMap", "YES"), "NO"))
        return "";
    return searchFile(defaultMapFileName(key)).value_or("");
}

/// Fills the map from its default file, else from the network.
void bInitMapWindow(MapFrame& frame) {
    frame.statusText = loadString(GettingTopology);
    frame.filePath = findDefaultMapFile(frame.key);
    vSetMapBusy(frame, true);
    if (const auto place = frame.filePath.empty() ? std::nullopt : bReadMapFile(frame, frame.filePath))
        moveFrame(frame.window, *place);
    else if (frame.open())
        vSendTopoRequest(frame, TopoNewMap);
}

}

bool bOpenMapWindow(Segmap& program, FlatMap map) {
    if (!program.menus)
        program.menus = loadMenus();
    if (map.title.empty())
        map.title = flatNetworkName(map.key);
    map.title = map.title.substr(0, longestTitle);
    const auto frame = std::make_shared<MapFrame>(program);
    // Replaces just the map part of the frame; its link to the program and its other state stay.
    static_cast<FlatMap&>(*frame) = std::move(map);
    frame->window =
        createWindow({std::string(frameClass), captionFor(frame->title),
                      [frame](const MSG& msg) { return WNDPROCLEVRAY(*frame, msg); }, program.objectWindow});
    if (frame->window == 0) {
        iMapMessageBox(loadString(CannotCreateWindow), BoxIcon::Error);
        return false;
    }
    frame->mapChild = createWindow(
        {"MAPCLASS", "", [frame](const MSG& msg) { return WNDPROCMAP(*frame, msg); }, frame->window, true});
    setProp(frame->window, frameProperty, toLParam(frame.get()));
    program.maps.push_back(frame.get());
    attachFrameView(*frame);
    ui::setMenu(frame->window, mainMenu());
    bInitMapWindow(*frame);
    showWindow(frame->window);
    return true;
}

MapFrame* mapOfWindow(HWND window) {
    return fromLParam<MapFrame>(getProp(window, frameProperty));
}

void refresh(MapFrame& frame) {
    // Sizes first, so that the view is updated with the labels already measured.
    measureLabels(frame.model);
    updateView(frame);
}

void vSetMapBusy(MapFrame& frame, bool busy) {
    frame.busy = busy;
    // A drag ends both when the map becomes busy and when it is free again.
    frame.drag.reset();
    ui::setBusyCursor(frame.window, busy);
    updateView(frame);
}

void vFreeMapModel(MapFrame& frame) {
    // The order matters: polling is ended and the selection cleared while the model still has its
    // objects.
    vRegisterBridgePolling(frame, DBCHG_DELETE);
    vDiscardUndoSnapshot(frame);
    vClearSelection(frame);
    frame.model = {};
}

void bringToFront(HWND window) {
    restoreFrame(window);
    ui::raiseWindow(window);
}

}
