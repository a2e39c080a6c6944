// SEGMAP's message texts.
#include "mapview/segmap/strings.h"

#include <algorithm>

namespace norvessa::mapview {
namespace {

// Looks up message texts by their id and shows them in a box. loadString finds the entry and fills
// in its argument; warn and confirm in the header pass the result on to iMapMessageBox.
struct Entry {
    StringId id;
    std::string_view text;
};
// The search goes by id, so the order of the entries is free, but each StringId needs an entry:
// loadString uses what it finds without a test for a missing one.
constexpr Entry strings[] = {
    {CannotCreateWindow, "Cannot Create Flat Net Window...   (PL_002)"},
    {CannotOpenFile, "Cannot Open File: %s.   (PL_004)"},
    {NoDisplayListMemory, "Cannot Allocate Memory For Display List   (PL_005)"},
    {AskSaveChanges, "Save Changes In Map %s ?"},
    {AskReplace, "Replace Existing %s ?"},
    {TopologyHasChanged, "Topology Changed From Last Build...   (PL_006)"},
    {AbnormalStatus, "Abnormal Levray Status...   (PL_007)"},
    {TopologyError, "Topology Information Error. ErrNo = %s. (PL_009)"},
    {TransactionInProgress, "Transaction In Progress   (PL_010)"},
    {AskSaveNothing, "Nothing Is Included, Do You Really Want To Save This Map"},
    {InvalidMapFile, "Invalid Levray Map File   (PL_014)"},
    {OldMapFile, "Map File Version Is Old   (PL_015)"},
    {GettingTopology, "   Getting Topology Information, Please Wait..."},
    {Validating, "   Validating PL Map, Please Wait..."},
    {AskDelete, "Are You Sure To Delete This File"},
    {CannotDeleteFile, "Cannot Delete File: %s.   (PL_016)"},
    {OpenedMapEmpty, "Opened map is empty, Please do validate and save the new map   (PL_017)"},
    {AlreadyPrinting, "Already Printing Now, Please Try Later   (PL_018)"},
    {NoPrinter, "Printer Is Not Available   (PL_019)"},
    {PrintingFailed, "Error Encounted During Printing   (PL_022)"},
    {PrintingAborted, "Printing Aborted By User   (PL_023)"},
    {CannotConfigurePrinter, "Cannot Configure This Printer...   (PL_024)"},
    {InvalidCommandLine,
     "Invalid command line. Please check command line parameters and try again.   (PL_026)"},
    {InvalidRepresentative, "Invalid representitive IP address.   (PL_027)"},
};

}

std::string loadString(StringId id, std::string_view argument) {
    std::string text(std::ranges::find(strings, id, &Entry::id)->text);
    // Only the first %s is replaced, so CannotOpenFile with a.map gives "Cannot Open File: a.map.
    // (PL_004)". Without an argument the place is left blank, and a text with no %s ignores the
    // argument.
    const size_t place = text.find("%s");
    return place == text.npos ? text : text.replace(place, 2, argument);
}

BoxAnswer iMapMessageBox(std::string text, BoxIcon icon, BoxButtons buttons) {
    messageBeep();
    // The box gets 0 instead of a window, so callers need no frame to show one.
    return messageBox(0, std::move(text), "LevRay", icon, buttons);
}

}
