// The describe dialog: filling it from the database and storing it.
#include "services/describe/describe.h"

#include "platform/boxes.h"
#include "platform/text.h"
#include "services/describe/describe_view.h"
#include "services/devdb/unitrecs.h"
#include "ui/controls.h"

#include <map>

namespace norvessa::inline services {
namespace {

constexpr std::string_view dialogClass = "DescribeDialog";

struct Template {
    std::string_view name;
    ObjectKind kind;
    std::string_view caption;
};
constexpr Template templates[] = {
    {"GENERIC_LEVRAY_DESC", KindFlatNetwork, "Describe Flat Network"},
    {"GENERIC_SEGMENT_DESC", KindSegment, "Describe Segment"},
    {"GENERIC_BRIDGE_DESC", KindBridge, "Describe Bridge"},
    {"GENERIC_SWITCH_DESC", KindSwitch, "Describe Switch"},
};

struct Setting {
    DescribeControl control;
    SnmpParam param;
    DevAttr attribute;
    bool isText;
};
constexpr Setting settings[] = {
    {DescribeReadCommunity, ParamReadCommunity, DA_RDCOMMUNITY, true},
    {DescribeWriteCommunity, ParamWriteCommunity, DA_WRCOMMUNITY, true},
    {DescribeTimeout, ParamTimeout, DA_TIMEOUT, false},
    {DescribePollInterval, ParamPollInterval, DA_POLLINTERVAL, false},
};

std::string currentValue(const tagNETADDR& address, const Setting& setting) {
    std::string community;
    uint16_t seconds = 0;
    bGetSnmpParams(address, setting.param, &community, seconds);
    return setting.isText ? community : std::to_string(seconds);
}

/// What each control held when the dialog opened. A value left as it was is not written, so that a default
/// stays a default and what another program has stored meanwhile stays too.
using Shown = std::map<DescribeControl, std::string>;

Shown fill(HWND dialog, const tagNETADDR& address, ObjectKind kind, std::string name) {
    const DevDb book;
    bGetSegmentName(book, name, address, kind);
    ui::setItemText(dialog, DescribeAddress, address.text());
    ui::setItemText(dialog, DescribeName, name);
    ui::setListItems(dialog, DescribePollMethod, {"SNMP", "Echo"});
    ui::selectListItem(dialog, DescribePollMethod, vGetPollMethod(book, address));
    Shown shown{{DescribePollMethod, ui::itemText(dialog, DescribePollMethod)}};
    for (const Setting& setting : settings) {
        ui::setItemText(dialog, setting.control, currentValue(address, setting));
        shown[setting.control] = ui::itemText(dialog, setting.control);
    }
    return shown;
}

/// Stores all or nothing. Returns the object's description record, 0 on failure.
DESCRECID store(HWND dialog, const tagNETADDR& address, ObjectKind kind, const Shown& shown) {
    DevDb book(DevDb::Update);
    if (!book.ok() || !setObjectName(book, address, kind, trim(ui::itemText(dialog, DescribeName))))
        return 0;
    const DEVRECID record = lGetDevRecByNetAddr(book, address);
    const auto changed = [&](DescribeControl control) {
        return ui::itemText(dialog, control) != shown.at(control);
    };
    const auto storeSetting = [&](const Setting& setting) {
        const std::string value = ui::itemText(dialog, setting.control);
        return !changed(setting.control) ||
               (setting.isText ? vSetDevAttr(book, record, setting.attribute, value)
                               : vSetDevAttr(book, record, setting.attribute, leadingNumber(value)));
    };
    const bool written =
        std::ranges::all_of(settings, storeSetting) &&
        (!changed(DescribePollMethod) ||
         vSetDevAttr(book, record, DA_POLLMETHOD, ui::listSelection(dialog, DescribePollMethod)));
    return written && book.commit() ? lFindDescRec(book, address, kind) : 0;
}

void save(HWND dialog, const tagNETADDR& address, ObjectKind kind, const Shown& shown) {
    const DESCRECID record = store(dialog, address, kind, shown);
    if (record == 0) {
        messageBox(dialog, "The description could not be stored: " + devDbErrorText(), windowTitle(dialog),
                   BoxIcon::Error);
        return;
    }
    postMessage(HWND_BROADCAST, WM_QNDX_DB_CHANGE, kind, record);
    destroyWindow(dialog);
}

}

HWND vOpenDescDialog(HWND owner, std::string_view templateName, const tagNETADDR& address,
                     std::string_view name) {
    const auto form = std::ranges::find(templates, templateName, &Template::name);
    if (form == std::end(templates) || address.empty())
        return 0;
    const auto shown = std::make_shared<Shown>();
    const auto procedure = [address, kind = form->kind, shown](const MSG& msg) {
        if (msg.message == WM_COMMAND && msg.wParam == ui::IDOK)
            save(msg.hwnd, address, kind, *shown);
        else if (msg.message == WM_COMMAND && msg.wParam == ui::IDCANCEL)
            destroyWindow(msg.hwnd);
        return defWindowProc(msg);
    };
    const HWND dialog =
        createWindow({std::string(dialogClass), std::string(form->caption), procedure, owner});
    attachDescribeView(dialog);
    *shown = fill(dialog, address, form->kind, std::string(name));
    showWindow(dialog);
    return dialog;
}

bool bIsDescDlgMessage(const MSG& msg) {
    const bool ours = windowClass(msg.hwnd) == dialogClass;
    if (ours)
        dispatchMessage(msg);
    return ours;
}

}
