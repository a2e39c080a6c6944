// How a client asks SHEETD for a spreadsheet popup.
#pragma once

#include "platform/windows.h"

namespace norvessa::inline shared {

constexpr std::string_view sheetServerTitle = "VBX SSPP Server";

/// Sent to SHEETD with a tagSHEETREQUEST in lParam; the answer is the slot, or 0 on failure. SHEETD sends it
/// to a popup's owner with a sheet row in lParam when the title of a selected row gets a right click.
inline const MessageId WM_SSPP_SERVICE = registerWindowMessage("WM_SSPP_SERVICE");

enum SheetRequestKind : uint16_t {
    SheetCreate = 1,
    SheetMove,
    SheetResize,
    SheetShow,
    SheetHide,
    SheetAppend,
    SheetRewrite,
    SheetDestroy,
    SheetFreeSlot, ///< Leaves the window alone.
    SheetGetSelection,
    SheetGetSize,
    SheetSave,
    SheetPrint,
};

enum SheetFlag : uint32_t {
    // Of these four, the highest that is set counts. With none, the operator cannot select.
    SheetSelectRows = 0x0001,
    SheetSelectOneRow = 0x0002,
    SheetSelectCells = 0x0004,
    SheetSelectFreely = 0x0008,

    SheetNoRowTitles = 0x0010,
    SheetNoColumnTitles = 0x0020,
    SheetTwoColumns = 0x0040, ///< Labels and values, without titles or sorting.
    SheetUnsorted = 0x0080,
    SheetAllSelected = 0x0100,
};

/// Any other value means text.
enum SheetCellKind : uint16_t { CellPercentage = 2, CellCounter = 3 };

#pragma pack(push, 1)
/// The texts are read during the request only. Tabs separate titles and cells, and line feeds rows.
struct tagSHEETREQUEST {
    static constexpr size_t columnWords = 12;

    uint16_t kind = 0;
    int16_t slot = 0;
    HWND owner = 0;
    int16_t x = 0, y = 0, cx = 0, cy = 0;
    uint32_t flags = 0;
    uint16_t sortColumn = 0;
    const char* text1 = nullptr; ///< Column titles, file name or page header.
    const char* text2 = nullptr; ///< Row titles.
    const char* text3 = nullptr; ///< Rows.
    /// Create: the cell kind of each column from 1. Get selection: the selected rows, then zeros.
    uint16_t columns[columnWords] = {};
};
#pragma pack(pop)
static_assert(sizeof(tagSHEETREQUEST) == 44 + 3 * sizeof(char*));

}
