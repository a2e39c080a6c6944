// New, Open, Save and Delete.
#include "mapview/segmap/file_commands.h"

#include "mapview/model/edit.h"
#include "mapview/model/texts.h"
#include "mapview/segmap/database.h"
#include "mapview/segmap/file_dialogs.h"
#include "mapview/segmap/frame_view.h"
#include "mapview/segmap/strings.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/files.h"

namespace norvessa::mapview {
namespace {

/// Says what is wrong with a file that is of no use.
std::optional<MapFile> loadMapFile(const std::string& path) {
    const auto bytes = readFile(path);
    if (!bytes || bytes->empty()) {
        warn(NoDisplayListMemory);
        return std::nullopt;
    }
    auto parsed = parseMapFile(asBytes(*bytes));
    if (MapFile* const file = std::get_if<MapFile>(&parsed))
        return std::move(*file);
    warn(std::get<MapFileError>(parsed) == MapFileError::Old ? OldMapFile : InvalidMapFile);
    return std::nullopt;
}

void takeMap(MapFrame& frame, FlatMap map) {
    cancelRequests(frame); // Their answers would be about the map that goes.
    vFreeMapModel(frame);
    vSetMapDefaults(frame);
    if (map.community.empty())
        map.community = frame.community;
    map.model.forEachObject([](MapObject& object) { object.name.clear(); });
    vLoadModelNames(map.model);
    static_cast<FlatMap&>(frame) = std::move(map);
    vRegisterBridgePolling(frame, DBCHG_ADD);
    frame.showKeyInStatusBar();
    setWindowTitle(frame.window, captionFor(frame.title));
    vSetMapBusy(frame, false);
    frame.program.openedAnyMap = true;
    refresh(frame);
}

bool bWriteMapFile(MapFrame& frame, const std::string& path) {
    if (!replaceFile(path, asText(encodeMapFile(frame, framePlace(frame.window))))) {
        warn(CannotOpenFile, path);
        return false;
    }
    frame.filePath = path;
    frame.modified = false;
    return true;
}

bool iAskSaveChanges(MapFrame& frame) {
    const BoxAnswer answer =
        iMapMessageBox(loadString(AskSaveChanges, frame.title), BoxIcon::Question, BoxButtons::YesNoCancel);
    return answer == BoxAnswer::No || (answer == BoxAnswer::Yes && iSaveMap(frame, SaveName::Current));
}

}

std::optional<FramePlace> bReadMapFile(MapFrame& frame, std::string path) {
    auto file = loadMapFile(path);
    if (!file)
        return std::nullopt;
    if (const HWND other = frame.program.hFindMapWindow(file->map.key);
        other != 0 && file->map.key != frame.key) {
        bringToFront(other);
        return std::nullopt;
    }
    takeMap(frame, std::move(file->map));
    frame.filePath = suitePath(hostPath(path));
    if (!file->complete)
        warn(NoDisplayListMemory);
    else if (frame.model.empty())
        warn(OpenedMapEmpty);
    return file->frame;
}

bool iSaveMap(MapFrame& frame, SaveName name) {
    if (!frame.open() || (!isAnythingIncluded(frame.model) && !confirm(AskSaveNothing)))
        return false;
    std::optional<std::string> path = frame.filePath;
    if (name == SaveName::Chosen || path->empty())
        path = askSavePath(frame.window, path->empty() ? defaultMapFileName(frame.key) : *path);
    return path && frame.open() && bWriteMapFile(frame, *path); // A closed window has no map any more.
}

bool mayDiscardChanges(MapFrame& frame) {
    if (!frame.modified || frame.isEndAgreed())
        return true;
    if (std::exchange(frame.askingToSave, true))
        return false; // The question that is already up decides.
    const bool discard = [&] {
        const KeepingQuestion asking; // Also while the save dialog is open.
        return iAskSaveChanges(frame) && frame.open();
    }();
    frame.askingToSave = false;
    // The operator keeps the changes of this map, and so the suite with them. Also when the suite is ending
    // already, or asks meanwhile: what other maps were told for this end is void then.
    if (!discard && frame.open())
        refuseSystemEnd();
    return discard;
}

void askBeforeTheEnd(MapFrame& frame) {
    // A question that is up already decides.
    if (frame.askingToSave || systemEndRefusedBy() != 0 || !frame.modified || frame.isEndAgreed())
        return;
    // The answer is about the map as the question finds it, and about this end alone.
    const MapFrame::EndAgreement agreement{systemEndRound(), frame.changes};
    if (mayDiscardChanges(frame) && frame.modified)
        frame.endAgreed = agreement;
}

void vNewMap(MapFrame& frame) {
    if (!mayDiscardChanges(frame))
        return;
    vFreeMapModel(frame);
    vSetMapDefaults(frame);
    frame.timeStamp = calendarTime();
    frame.statusText = "PL IP - None";
    setWindowTitle(frame.window, captionFor("Untitled"));
}

void bOpenMap(MapFrame& frame) {
    if (!mayDiscardChanges(frame))
        return;
    if (const auto path = askOpenPath(frame.window); path && frame.open())
        bReadMapFile(frame, *path);
}

void iDeleteMapFile(MapFrame& frame) {
    runDeleteDialog(frame.window);
}

}
