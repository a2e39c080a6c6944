// AGENTSET's message boxes.
#include "bootcfg/agentset/messages.h"

#include "platform/programs.h"

#include <algorithm>
#include <fmt/format.h>
#include <span>

namespace norvessa::bootcfg {
namespace {

// The title of the boxes that are built from a StringId; startOrExplain uses a title of its own.
constexpr const char* applicationName = "Device Configuration";

// One row of either table below. The number is a StringId in the first and a result of winExec in
// the second.
struct NumberedText {
    uint16_t number;
    std::string_view text;
};

// Rows are found by number, so their order does not matter, but a StringId without a row here
// would show an empty box. A text without "%1" shows no detail, whatever the caller passes.
constexpr NumberedText strings[] = {
    {NeedCfgName, "Please input configuration filename for this device. \nNo path is necessary. Default file "
                  "extension is .CFG"},
    {ReplaceFile, "File %1 already exist, do you want to replace it?"},
    {BadSetup, "The setup for NETBOOTD section in win.ini is not correct, Please exit Marquell and run setup "
               "again! (TVX-07)"},
    {BadMacAddress, "Invalid Mac Address %1 (TVX-05)"},
    {BadIpAddress, "Invalid IP Address %1 (TVX-12)"},
    {BadIpxAddress, "Invalid IPX Address %1 (TVX-13)"},
    {NeedModule, "Please select a module for this device ! (TVX-14)"},
    {NeedImage, "Please select a image for this device ! (TVX-15)"},
    {NeedTemplate, "Please use BROWSE to select a template file for this device ! (TVX-26)"},
    {PathInCfgName, "Please do not specify path on the configuration filename. (TVX-17)"},
    {NoBootTable, "Cannot find BOOTPTAB.TXT! (TVX-19)"},
    {NoSuchTemplate,
     "File %1 does not exist, please enter a valid file or use BROWSE to select a template file! (TVX-27)"},
    {BadSubnetMask, "Invalid Subnet Mask %1 (TVX-28)"},
    {BadGateway, "Invalid Default Router Address %1 (TVX-29)"},
    {NeedReadCommunity, "Please enter the Read Community String ! (TVX-30)"},
    {NeedWriteCommunity, "Please enter the Write Community String ! (TVX-31)"},
    {NoProfile, "Cannot find CFG file associated with %1 ! (TVX-33)"},
    {PathTooLong, "The path %1 is too long."},
    {CannotWrite, "Cannot write %1."},
    {CannotStore, "The device could not be stored in the device database."},
    {NoTrapReceiver,
     "No address of this workstation leads to %1, so its configuration file names 0.0.0.0 as its "
     "trap receiver, and it will send its traps to nobody."},
};

// The numbers have gaps, such as 1, 4 and 7. A result that falls into one is reported without an
// explanation.
constexpr NumberedText startFailures[] = {
    {0, "System was out of memory, executable file was corrupt, or relocations were invalid. "},
    {2, "File was not found. "},
    {3, "Path was not found. "},
    {5,
     "Attempt was made to dynamically link to a task, or there was a sharing or network-protection error."},
    {6, "Library required separate data segments for each task. "},
    {8, "There was insufficient memory to start the application. "},
    {10, "Windows version was incorrect. "},
    {11, "Executable file was invalid. Either it was not a Windows application or there was an error in the "
         ".EXE image. "},
    {12, "Application was designed for a different operating system. "},
    {13, "Application was designed for MS-DOS 4.0. "},
    {14, "Type of executable file was unknown. "},
    {15, "Attempt was made to load a real-mode application (developed for an earlier version of Windows). "},
    {16, "Attempt was made to load a second instance of an executable file containing multiple data segments "
         "that were not marked read-only. "},
    {19, "Attempt was made to load a compressed executable file. The file must be decompressed before it can "
         "be loaded. "},
    {20, "Dynamic-link library (DLL) file was invalid. One of the DLLs required to run this application was "
         "corrupt. "},
    {21, "Application requires Microsoft Windows 32-bit extensions. "},
};

// A linear search, since the numbers in both tables have gaps and cannot serve as an index. A
// number that is not found gives empty text, not an error.
std::string_view textOf(std::span<const NumberedText> table, uint16_t number) {
    const auto found = std::ranges::find(table, number, &NumberedText::number);
    return found == table.end() ? "" : found->text;
}

// BadMacAddress with the detail "12" gives "Invalid Mac Address 12 (TVX-05)".
std::string compose(StringId id, std::string_view detail) {
    std::string text(textOf(strings, id));
    const size_t place = text.find("%1");
    // Just the first "%1" is replaced, and the inserted detail is not searched again, so a path
    // that itself contains "%1" appears unchanged.
    return place == text.npos ? text : text.replace(place, 2, detail);
}

}

// An owner of 0 is allowed for: buildModuleMap reports this way, as it has no window of its own.
void showMessage(HWND owner, StringId id, std::string_view detail) {
    messageBox(owner, compose(id, detail), applicationName, BoxIcon::Error);
}

// Differs from showMessage in its icon alone. The detail has no default here, so callers must pass
// one.
void showWarning(HWND owner, StringId id, std::string_view detail) {
    messageBox(owner, compose(id, detail), applicationName, BoxIcon::Warning);
}

// Any answer other than Yes counts as a refusal, so callers can put the step that needs consent
// behind a true result.
bool askYesNo(HWND owner, StringId id, std::string_view detail) {
    return messageBox(owner, compose(id, detail), applicationName, BoxIcon::Question, BoxButtons::YesNo) ==
           BoxAnswer::Yes;
}

void startOrExplain(HWND owner, const std::string& commandLine, Show show) {
    // The one result decides whether the start failed and also selects the explanation. A result
    // of 2 for "x.exe" gives: Application spawn failed - "x.exe", File was not found. For a number
    // that is not in the table, nothing follows the comma.
    if (const HINSTANCE result = winExec(commandLine, show); !started(result))
        messageBox(
            owner,
            fmt::format("Application spawn failed - \"{}\", {}", commandLine, textOf(startFailures, result)),
            "Error", BoxIcon::Error);
}

}
