// Starting tools, and switching RMON matrix collection on and off.
#include "mapview/segmap/tools.h"

#include "mapview/segmap/numbers.h"
#include "mapview/segmap/popups.h"
#include "mapview/segmap/strings.h"
#include "mapview/segmap/tool_line.h"
#include "platform/ini.h"
#include "platform/programs.h"
#include "services/core/device_kinds.h"
#include "services/launch/command_template.h"

#include <fmt/format.h>

namespace norvessa::mapview {
namespace {

// Starts external tools for the selected map object from templates in the [Command Line] section.
// runTool sorts a menu command into a configured tool, an entry of the fixed table or an RMON
// matrix command. The first two gather values from the selection and go through
// bLaunchToolForSelection; the matrix commands first choose an agent, which the segment remembers
// in matrixAgent between commands. Both ways end in bFormatAndSpawnCommandLine, which expands the
// template, starts the program and reports a failure.
struct FixedTool {
    Command command;
    ObjectClass needs;
    std::string_view key;
    std::string_view capability = {};
};
// Each command appears once, because runTool takes the first match. An entry without a capability
// starts its tool without picking an agent.
constexpr FixedTool fixedTools[] = {
    {CmdIsolating, ObjectClass::Segment, "IsoDiagnostics", "FindVorn"},
    {CmdNonIsolating, ObjectClass::Segment, "NonIsoDiagnostics", "FindVorn"},
    {CmdRingProfile, ObjectClass::Segment, "AutoSelRPro"},
    {CmdShowNodes, ObjectClass::Segment, "ShowNode4"},
    {CmdFrameSizes, ObjectClass::Segment, "FRSIZE", "FrameSize"},
    {CmdProtocols, ObjectClass::Segment, "PROTOCOL", "ProtocolDistr"},
    {CmdRmonStats, ObjectClass::Segment, "RMONSTATS", "RmonStats"},
    {CmdRmonDiagnostics, ObjectClass::Segment, "RMONDIAG", "RmonDiagnostic"},
    {CmdRmonFrameSizes, ObjectClass::Segment, "RMONFSIZE", "RmonFrameSize"},
    {CmdRmonRouteStats, ObjectClass::Segment, "RMONSRSTATS", "RMonSRStats"},
    {CmdRmonRouteHops, ObjectClass::Segment, "RMONSRHOPS", "RMonSRHops"},
    {CmdPortSummary, ObjectClass::Switch, "PORTSUMMARY"},
    {CmdErrorLog, ObjectClass::Switch, "ERRORLOG"},
    {CmdResetHistory, ObjectClass::Switch, "RESETHISTORY"},
    {CmdShowDomains, ObjectClass::Switch, "SHOWDOMAIN"},
};

std::string bGetCommandLineFromIni(std::string_view key) {
    return IniFile(coreIni).text(commandLineSection, key);
}

ToolValues valuesFor(const MapFrame& frame) {
    // For an unknown object the address stays empty, and the template items that need one are then
    // dropped.
    return {frame.window, frame.media, static_cast<uint16_t>(selectedAgentKind(frame)),
            frame.isKnownObjectSelected() ? frame.selected()->address : tagNETADDR{}};
}

void bFormatAndSpawnCommandLine(std::string_view key, const ToolValues& values) {
    const std::string form = bGetCommandLineFromIni(key);
    const auto words = expandToolTemplate(form, values);
    // A template that cannot be expanded is treated as a failed start with BadFormat, so both
    // cases reach the same box.
    const HINSTANCE result = words ? startProgram(*words) : HINSTANCE{BadFormat};
    if (started(result))
        return;
    std::string text = fmt::format("WinExec() failed. ErrCode = {}", result);
    // The fixed tools get this hint when their key is not set; configured tools and matrix
    // commands test for an empty template before they come here.
    if (form.empty())
        text +=
            fmt::format("\n\nThis needs a tool of your own: set {} in [Command Line] of nmcore.ini.", key);
    messageBox(values.frame, text, "Error");
}

void bLaunchToolForSelection(const MapFrame& frame, std::string_view key, std::string_view capability) {
    ToolValues values = valuesFor(frame);
    // Zero when no segment is selected, which drops the -x item.
    values.ringSpeed = frame.selectedSegment() ? frame.selectedSegment()->ringSpeed() : 0;
    if (!capability.empty())
        iPickAgent(frame.media, capability, values.address, values.agent);
    bFormatAndSpawnCommandLine(key, values);
}

/// The matrix commands start nothing when their template is missing.
void launchMatrixTool(const MapFrame& frame, std::string_view key, const MatrixAgent& agent,
                      uint32_t index = 0) {
    ToolValues values = valuesFor(frame);
    // The agent replaces the selected object as the target. An index of 0 drops the -l item.
    values.address = agent.address;
    values.agent = {agent.s, agent.I};
    values.matrixIndex = index;
    values.deviceKind = AgentKindEthernet;
    if (!bGetCommandLineFromIni(key).empty())
        bFormatAndSpawnCommandLine(key, values);
}

/// An agent with an empty address when the pick is worse than `least`.
MatrixAgent pickMatrixAgent(const MapFrame& frame, std::string_view capability, PickStatus least) {
    // Works on a copy of the address, so the selected object is left unchanged. An object must be
    // selected; runTool has checked that before any matrix command.
    tagNETADDR address = frame.selected()->address;
    AgentNumbers numbers;
    // The comparison relies on PickStatus being ordered from worse to better results.
    return iPickAgent(frame.media, capability, address, numbers) >= least
               ? MatrixAgent{address, numbers.s, numbers.I}
               : MatrixAgent{};
}

bool switchMatrixOn(const MapFrame& frame, tagSEGMENTREC& segment) {
    // The result is stored in the segment even when the pick fails, so an earlier agent is then
    // forgotten. A later off or traffic command finds the agent there.
    const MatrixAgent agent = segment.matrixAgent = pickMatrixAgent(frame, "RmonMatrixCntl", PickUnverified);
    if (agent.address.empty())
        iMapMessageBox("Cannot find RMON matrix-capable agent.");
    else
        launchMatrixTool(frame, "MATRIXCTLON", agent);
    return !agent.address.empty();
}

void runTrafficTool(const MapFrame& frame, tagSEGMENTREC& segment, std::string_view key) {
    const tagNETADDR collector = segment.matrixAgent.address;
    // The index is looked up under the collector's address, in the form ADDRESS.Index. A missing
    // entry counts as 0, meaning that there is no collected matrix to show yet.
    const int index =
        collector.empty() ? 0 : IniFile("rmon.ini").number("MatrixControl", collector.text() + ".Index", 0);
    if (index != 0)
        return launchMatrixTool(frame, key, {collector}, index);
    // Without an index, an Ethernet segment may still have an agent for the Traffic capability,
    // but only a full PickFound is accepted. Other media go straight on to switching the matrix
    // on.
    const MatrixAgent agent =
        frame.media == MediaEthernet ? pickMatrixAgent(frame, "Traffic", PickFound) : MatrixAgent{};
    if (!agent.address.empty())
        launchMatrixTool(frame, key, agent);
    else if (switchMatrixOn(frame, segment))
        iMapMessageBox("RMON Matrix control set, please re-invoke later.");
}

void runMatrixCommand(const MapFrame& frame, tagSEGMENTREC& segment, uint16_t command) {
    if (command == CmdMatrixOn)
        switchMatrixOn(frame, segment);
    else if (command == CmdMatrixOff && !segment.matrixAgent.address.empty())
        launchMatrixTool(frame, "MATRIXCTLOFF", std::exchange(segment.matrixAgent, {}));
    else if (command == CmdSenders || command == CmdReceivers)
        runTrafficTool(frame, segment, command == CmdSenders ? "SENDER" : "RECEIVER");
}

}

void runTool(MapFrame& frame, uint16_t command) {
    const auto fixed = std::ranges::find(fixedTools, command, &FixedTool::command);
    // A configured tool takes precedence over a fixed one with the same command. With no template
    // set, it does nothing and shows no box.
    if (const ConfiguredTool* const tool = frame.program.menus->toolOf(command)) {
        if (!bGetCommandLineFromIni(tool->key).empty())
            bLaunchToolForSelection(frame, tool->key, {});
    } else if (fixed != std::end(fixedTools)) {
        // The selection must be of the class that the tool needs; otherwise the command is
        // ignored.
        if (fixed->needs == frame.selection.kind)
            bLaunchToolForSelection(frame, fixed->key, fixed->capability);
    } else if (frame.selectedSegment() && frame.isKnownObjectSelected()) {
        // The segment is passed from the model itself and not as a copy, because the matrix
        // commands change its matrixAgent.
        runMatrixCommand(frame, frame.model.segments[frame.selection.index], command);
    }
}

}
