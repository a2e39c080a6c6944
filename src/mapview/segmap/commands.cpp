// What each command of a map frame does.
#include "mapview/model/edit.h"
#include "mapview/segmap/database.h"
#include "mapview/segmap/dialogs.h"
#include "mapview/segmap/file_commands.h"
#include "mapview/segmap/frame.h"
#include "mapview/segmap/numbers.h"
#include "mapview/segmap/popups.h"
#include "mapview/segmap/printing.h"
#include "mapview/segmap/strings.h"
#include "mapview/segmap/tools.h"
#include "services/describe/describe.h"

namespace norvessa::mapview {
namespace {

void validate(MapFrame& frame) {
    if (frame.busy)
        return warn(TransactionInProgress);
    frame.statusText = loadString(Validating);
    vSetMapBusy(frame, true);
    vSendTopoRequest(frame, TopoValidate);
}

void describeNetwork(MapFrame& frame) {
    vOpenDescDialog(frame.window, "GENERIC_LEVRAY_DESC", frame.key, frame.title);
}

void describeSelection(MapFrame& frame) {
    const std::string_view form = frame.selectedSegment()  ? "GENERIC_SEGMENT_DESC"
                                  : frame.selectedBridge() ? "GENERIC_BRIDGE_DESC"
                                                           : "GENERIC_SWITCH_DESC";
    if (frame.isAddressableObjectSelected())
        vOpenDescDialog(frame.window, form, frame.selected()->address, frame.selected()->name);
}

/// Keeps the poll list in step with an edit that may take bridges out of the map or bring them back.
template <void (*edit)(tagMAPWINDOW&)>
void editBridges(MapFrame& frame) {
    vRegisterBridgePolling(frame, DBCHG_DELETE);
    edit(frame);
    vRegisterBridgePolling(frame, DBCHG_ADD);
}

void remove(MapFrame& frame) {
    frame.selectedBridge() ? editBridges<removeSelected>(frame) : removeSelected(frame);
}

struct Handler {
    Command command;
    void (*run)(MapFrame&);
};
constexpr Handler handlers[] = {
    {CmdNew, vNewMap},
    {CmdOpen, bOpenMap},
    {CmdSave, [](MapFrame& frame) { iSaveMap(frame, SaveName::Current); }},
    {CmdSaveAs, [](MapFrame& frame) { iSaveMap(frame, SaveName::Chosen); }},
    {CmdDelete, iDeleteMapFile},
    {CmdZoom, vZoomMap},
    {CmdPrint, printMap},
    {CmdPrinterSetup, setUpPrinter},
    {CmdSymbolLegend, [](MapFrame& frame) { showLegend(frame.window, Legend::Symbols); }},
    {CmdColourLegend, [](MapFrame& frame) { showLegend(frame.window, Legend::Colours); }},
    {CmdMove, [](MapFrame& frame) { frame.moveMode = !frame.moveMode; }},
    {CmdLinkLabel, [](MapFrame& frame) { frame.linkLabels = !frame.linkLabels; }},
    {CmdInclude, [](MapFrame& frame) { includeSelected(frame, Included); }},
    {CmdExclude, [](MapFrame& frame) { includeSelected(frame, Excluded); }},
    {CmdIncludeAll, [](MapFrame& frame) { includeAll(frame, Included); }},
    {CmdExcludeAll, [](MapFrame& frame) { includeAll(frame, Excluded); }},
    {CmdUndoRemove, editBridges<undoRemove>},
    {CmdRemove, remove},
    {CmdRemoveAllRed, editBridges<removeRedObjects>},
    {CmdDescribe, describeSelection},
    {CmdDescribeNetwork, describeNetwork},
    {CmdValidate, validate},
};

}

void runCommand(MapFrame& frame, uint16_t command) {
    if (const auto handler = std::ranges::find(handlers, command, &Handler::command);
        handler != std::end(handlers))
        handler->run(frame);
    else if (!openPopup(frame, command))
        runTool(frame, command);
    refresh(frame);
}

}
