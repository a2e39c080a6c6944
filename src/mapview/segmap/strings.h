// SEGMAP's message texts and the box that shows them.
#pragma once

#include "platform/boxes.h"

namespace norvessa::mapview {

enum StringId {
    CannotCreateWindow = 513,
    CannotOpenFile = 515,
    NoDisplayListMemory = 517,
    AskSaveChanges = 519,
    AskReplace = 520,
    TopologyHasChanged = 521,
    AbnormalStatus = 522,
    TopologyError = 524,
    TransactionInProgress = 525,
    AskSaveNothing = 526,
    InvalidMapFile = 531,
    OldMapFile = 532,
    GettingTopology = 533,
    Validating = 534,
    AskDelete = 535,
    CannotDeleteFile = 536,
    OpenedMapEmpty = 537,
    AlreadyPrinting = 538,
    NoPrinter = 539,
    PrintingFailed = 542,
    PrintingAborted = 543,
    CannotConfigurePrinter = 544,
    InvalidCommandLine = 551,
    InvalidRepresentative = 552,
};

/// With `argument` in place of the text's %s.
std::string loadString(StringId id, std::string_view argument = {});

/// Beeps first. The program's messages are dispatched while the box is up, so the caller's window may be gone
/// afterwards.
BoxAnswer iMapMessageBox(std::string text, BoxIcon icon = BoxIcon::Warning,
                         BoxButtons buttons = BoxButtons::Ok);
inline void warn(StringId id, std::string_view argument = {}) {
    iMapMessageBox(loadString(id, argument));
}
inline bool confirm(StringId id, std::string_view argument = {}) {
    return iMapMessageBox(loadString(id, argument), BoxIcon::Question, BoxButtons::YesNo) == BoxAnswer::Yes;
}

}
