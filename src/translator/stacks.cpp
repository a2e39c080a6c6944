// Loading and choosing the transport adapters.
#include "translator/stacks.h"

#include "platform/boxes.h"
#include "platform/ini.h"
#include "platform/text.h"

namespace norvessa::xltr {
namespace {

// One row for each entry of Stacks::ip_: the word that selects the adapter in the Stacks setting,
// its names, and the message for a failed start without or with traps. The row keeps a reference
// to the names, so they must outlive the table.
struct IpStack {
    std::string_view setting;
    const AdapterNames& names;
    std::string_view failure;
    std::string_view failureWithTraps;
    bool failureEndsStart;
};

// The order carries meaning. Row i loads into ip_[i], and adapterFor prefers the highest index, so
// NOVELLIP wins over NETMANAGEIP and that over WINSOCK. A new row also needs a place in ip_, in
// adapterFor and in the list that unload walks.
constexpr IpStack ipStacks[] = {
    {"WINSOCK", winSockAdapter, "Unable to initialize WinSock.   (XL_001)",
     "Unable to initialize WinSock. Please check SNMP Settings for Trap Administration   (XL_005)", true},
    {"NETMANAGEIP", netManageAdapter, "Unable to initialize NetManage IP stack.   (XL_001)",
     "Unable to initialize NetManage IP stack. Please check NetManage SNMP Settings for Trap Administration  "
     " (XL_005)",
     false},
    {"NOVELLIP", novellIpAdapter, "Unable to initialize Novell IP stack   (XL_002)",
     "Unable to initialize Novell IP stack   (XL_002)", false},
};

constexpr uint32_t trapRequestId = 1;

void report(std::string_view text) {
    messageBox(0, std::string(text), "SNMP Translator", BoxIcon::Error);
}

// Trimming and upper case let the items compare equal to the upper-case words in the code:
// "winsock, NovellIP" gives WINSOCK and NOVELLIP.
std::vector<std::string> settingList(const IniFile& ini, std::string_view key) {
    std::vector<std::string> items;
    for (const std::string& item : split(ini.text("Norvessa", key), ','))
        items.push_back(toUpper(trim(item)));
    return items;
}

bool names(const std::vector<std::string>& list, std::string_view item) {
    return std::ranges::find(list, item) != list.end();
}

}

// Members are initialized in the order of their declaration, so library has to stay first: the
// entry points are looked up in it. The last three are not covered by complete(), so a loaded
// adapter may hold null there.
Adapter::Adapter(const AdapterNames& names)
    : library(names.library), init(library.entry<AdapterInit>(names.init)),
      deinit(library.entry<AdapterDeinit>(names.deinit)), send(library.entry<AdapterSend>(names.send)),
      read(library.entry<AdapterRead>(names.read)), cancel(library.entry<AdapterCancel>(names.cancel)),
      ownAddress(library.entry<AdapterOwnAddress>(names.ownAddress)),
      hostByName(library.entry<AdapterHostByName>(names.hostByName)),
      echo(library.entry<AdapterEcho>(names.echo)) {}

// Leaves the place untouched unless the result is Done. On the other paths the local pointer
// destroys the adapter, so a place that is not null holds one whose init succeeded.
Stacks::Loading Stacks::loadAdapter(const AdapterNames& names, std::unique_ptr<Adapter>& place) {
    auto adapter = std::make_unique<Adapter>(names);
    if (!adapter->library)
        return Loading::Missing;
    // The short circuit matters: init is called only when the five required entry points exist. It
    // takes window_ and receiveTraps_, which load must have set before.
    if (!adapter->complete() || adapter->init(receiveTraps_, window_) < 0)
        return Loading::Failed;
    place = std::move(adapter);
    return Loading::Done;
}

// All three entry points or none: outOfBand_ holding a library is the sign that the pointers may
// be called, so users test it first.
void Stacks::loadOutOfBand() {
    outOfBand_.emplace("OOBLINE.DLL");
    isOutOfBand_ = outOfBand_->entry<OutOfBandTest>("bIsOutOfBand");
    sendOutOfBand_ = outOfBand_->entry<OutOfBandSend>("async_writeto");
    cancelOutOfBand_ = outOfBand_->entry<AdapterCancel>("vCancelAsyncSendReq");
    if (!isOutOfBand_ || !sendOutOfBand_ || !cancelOutOfBand_) {
        outOfBand_.reset();
        report("Unable to initialize OOBLINE.DLL.");
    }
}

// A stack that is not wanted counts as Done. A missing library only clears allLoaded, with no
// message, while a failed one is reported too.
bool Stacks::loadIpStacks(const std::vector<std::string>& wanted, bool& allLoaded) {
    for (size_t i = 0; i < ip_.size(); ++i) {
        const IpStack& stack = ipStacks[i];
        const Loading result =
            names(wanted, stack.setting) ? loadAdapter(stack.names, ip_[i]) : Loading::Done;
        allLoaded = allLoaded && result == Loading::Done;
        if (result == Loading::Failed)
            report(receiveTraps_ ? stack.failureWithTraps : stack.failure);
        // Of the rows, only WINSOCK ends the start. It is also the first, so the others are then
        // not tried.
        if (result == Loading::Failed && stack.failureEndsStart)
            return false;
    }
    return true;
}

bool Stacks::load(HWND window, bool receiveTraps) {
    window_ = window;
    receiveTraps_ = receiveTraps;
    const IniFile ini(coreIni);
    const auto protocols = settingList(ini, "Protocols");
    loadOutOfBand();
    bool allIpStacksLoaded = true;
    if (names(protocols, "IP") && !loadIpStacks(settingList(ini, "Stacks"), allIpStacksLoaded))
        return false;
    if (names(protocols, "IPX") && loadAdapter(ipxAdapter, ipx_) == Loading::Failed)
        report("Unable to initialize IPX stack.   (XL_004)");
    // With IP among the protocols, IPX has no say in the result: IP loaded and IPX failed still
    // gives true.
    return names(protocols, "IP") ? allIpStacksLoaded : ipx_ != nullptr;
}

void Stacks::unload() {
    outOfBand_.reset();
    // Moving the pointer out empties the place before deinit runs, so adapterFor no longer finds
    // the adapter. It is destroyed after deinit, at the end of the if.
    for (std::unique_ptr<Adapter>* const place : {&ip_[0], &ip_[1], &ip_[2], &ipx_})
        if (const auto adapter = std::move(*place))
            adapter->deinit(receiveTraps_);
}

const Adapter* Stacks::adapterFor(uint8_t family) const {
    if (family == FamilyIp)
        return ip_[2] ? ip_[2].get() : ip_[1] ? ip_[1].get() : ip_[0].get();
    return family == FamilyIpx ? ipx_.get() : nullptr;
}

bool Stacks::sendRequest(tagHPD& header, uint32_t requestId, ByteView packet) {
    // The out-of-band test comes before the choice by family. The mark in the header is what later
    // leads cancel to the same library.
    if (outOfBand_ && isOutOfBand_(header.target)) {
        header.transport = TransportOutOfBand;
        return sendOutOfBand_(window_, requestId, packet) >= 0;
    }
    const Adapter* const adapter = adapterFor(header.target.family);
    return adapter && adapter->send(window_, requestId, packet, header.target) >= 0;
}

bool Stacks::sendTrap(const tagNETADDR& target, ByteView packet) {
    const Adapter* const adapter = adapterFor(target.family);
    return adapter && adapter->send(0, trapRequestId, packet, target) >= 0;
}

void Stacks::cancel(const tagHPD& header, uint32_t requestId) {
    if (header.transport == TransportOutOfBand && outOfBand_)
        cancelOutOfBand_(window_, requestId);
    else if (const Adapter* const adapter = adapterFor(header.target.family))
        adapter->cancel(window_, requestId);
}

int Stacks::read(AddrFamily side, ByteSpan buffer, tagNETADDR& sender) {
    const Adapter* const adapter = adapterFor(side);
    const int length = adapter ? adapter->read(window_, SnmpChannel, buffer, sender) : -1;
    // The trap socket is tried only after the SNMP socket gave a negative length, so waiting
    // answers go first. A length of 0 counts as a packet.
    return length < 0 && adapter && receiveTraps_ ? adapter->read(window_, TrapChannel, buffer, sender)
                                                  : length;
}

}
