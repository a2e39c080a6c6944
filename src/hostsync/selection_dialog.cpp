// The selection dialog.
#include "hostsync/selection_dialog.h"

#include "hostsync/hostlink.h"
#include "hostsync/views.h"
#include "services/factsht/factsht.h"
#include "ui/controls.h"

namespace norvessa::hostsync {
namespace {

constexpr std::string_view nameLabel = ", Name:";

}

int SelectionDialog::find(const tagNETADDR& network) const {
    const auto items = ui::listItems(window_, NetworkList);
    const std::string start = network.text().append(nameLabel);
    const auto found =
        std::ranges::find_if(items, [&](const std::string& item) { return item.starts_with(start); });
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

void SelectionDialog::activate() const {
    ui::raiseWindow(window_);
}

void SelectionDialog::refreshCancel(size_t records) const {
    ui::enableItem(window_, CancelButton,
                   static_cast<size_t>(ui::listCount(window_, NetworkList)) == records);
}

void SelectionDialog::add(const tagNETADDR& network, std::string_view name, size_t records) {
    if (context_.dialogClosed)
        return;
    if (!isOpen()) {
        window_ = createWindow({"RC_SELSEG_DLG", std::string(selectionDialogTitle),
                                std::bind_front(&SelectionDialog::procedure, this), context_.window});
        attachSelectionView(window_);
        showWindow(window_);
    }
    if (find(network) >= 0)
        return;
    ui::selectListItem(window_, NetworkList,
                       ui::addListItem(window_, NetworkList, network.text().append(nameLabel).append(name)));
    refreshCancel(records);
    context_.hideStatus();
}

void SelectionDialog::remove(const tagNETADDR& network, size_t records) {
    if (!isOpen())
        return;
    if (const int item = find(network); item >= 0) {
        ui::removeListItem(window_, NetworkList, item);
        ui::selectListItem(window_, NetworkList, 0);
    }
    refreshCancel(records);
    if (ui::listCount(window_, NetworkList) == 0 && destroyWindow(window_))
        context_.requestPass();
}

void SelectionDialog::describe() {
    const std::string item = ui::itemText(window_, NetworkList);
    const size_t label = item.find(nameLabel);
    const auto network = tagNETADDR::parse(item.substr(0, label));
    if (!network || label == item.npos)
        return;
    if (UIDESCDIALOGBOXOVHX(window_, *network, item.substr(label + nameLabel.size())) == 1)
        ui::enableItem(window_, CancelButton, false);
}

void SelectionDialog::leave() {
    if (context_.handOver()) {
        context_.dialogClosed = true;
        destroyWindow(window_);
    }
}

LRESULT SelectionDialog::procedure(const MSG& msg) {
    if (msg.message == WM_COMMAND && msg.wParam == DescribeButton)
        describe();
    if (msg.message == WM_COMMAND && msg.wParam == BackgroundButton)
        searchInBackground_();
    if (msg.message == WM_COMMAND && (msg.wParam == CancelButton || msg.wParam == BackgroundButton))
        leave();
    return defWindowProc(msg);
}

}
