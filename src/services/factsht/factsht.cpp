// Describing a flat network by its NMM.
#include "services/factsht/factsht.h"

#include "platform/text.h"
#include "services/core/nmcore.h"
#include "services/devdb/agntbook.h"
#include "services/devdb/unitrecs.h"
#include "ui/controls.h"
#include "ui/form.h"

namespace norvessa::inline services {
namespace {

// Asks the operator for a flat network's NMM and stores the answer. UIDESCDIALOGBOXOVHX lays out
// the form and gives it store() as its callback, which checks the address, writes name and
// community in one update, and returns an empty text or the reason for refusing.
std::string store(HWND dialog, const tagNETADDR& network) {
    const tagNETADDR nmm = tagNETADDR::parse(ui::itemText(dialog, FactshtAddress)).value_or(tagNETADDR{});
    if (!bNmIsAddrValid(nmm) || !bNmSameNet(nmm, network))
        return "Enter the address of an NMM in the flat network " + network.text() + ".";
    const std::string community = ui::itemText(dialog, FactshtCommunity);
    DevDb db(DevDb::Update);
    // The record is looked up only after setObjectName has run. A community equal to the default
    // is stored as empty, so the device keeps following the default.
    const bool written = db.ok() &&
                         setObjectName(db, nmm, KindFlatNetwork, trim(ui::itemText(dialog, FactshtName))) &&
                         vSetDevAttr(db, lGetDevRecByNetAddr(db, nmm), DA_RDCOMMUNITY,
                                     community == vGetDefCommunity() ? "" : community);
    if (!db.commit() || !written)
        return "The description could not be stored: " + devDbErrorText();
    // Posted after the commit, so that whoever receives it can already read the new description.
    postMessage(HWND_BROADCAST, WM_QNDX_DB_CHANGE, KindFlatNetwork, lFindDescRec(db, nmm, KindFlatNetwork));
    return "";
}

}

uint16_t UIDESCDIALOGBOXOVHX(HWND owner, const tagNETADDR& network, std::string_view name) {
    const ui::FormField fields[] = {
        {FactshtAddress, "NMM &address:"},
        {FactshtCommunity, "Read &community:", vGetDefCommunity(), longestCommunity, true},
        {FactshtName, "Flat network &name:", std::string(name), longestName}};
    return ui::runForm(owner, "Describe Flat Network " + network.text(), fields,
                       [&](HWND dialog) { return store(dialog, network); });
}

}
