// Running kardel and tressan.
#include "discovery/arpsweep/companions.h"

#include "platform/files.h"
#include "services/core/nmcore.h"

#include <fmt/format.h>

namespace norvessa::discovery::arp {
namespace {

constexpr std::string_view routerListFile = "C:\\tresrtr.log";
constexpr Millis kardelPeriod = 20s;
constexpr Millis tressanPeriod = 1s;

HWND firstWindowOf(HINSTANCE instance) {
    const std::vector<HWND> windows = enumWindows();
    const auto found = std::ranges::find(windows, instance, windowTask);
    return found == windows.end() ? 0 : *found;
}

}

bool Companions::bStartTressan(const std::string& commandLine) {
    const HINSTANCE instance = winExec(commandLine);
    tressanWindow_ = firstWindowOf(instance);
    return started(instance) ? tressanWindow_ != 0 : context_.fail(text::noTressan);
}

bool Companions::bRunTressanForRouters(const std::vector<tagNETADDR>& routers) {
    std::string list = fmt::format("[{}]\nNumber={}\n", tressanSection, routers.size());
    for (size_t number = 1; const tagNETADDR& router : routers)
        list += fmt::format("Device{}={}\n", number++, router.text());
    if (!replaceFile(routerListFile, toTextMode(list))) {
        context_.reportNotStored(routerListFile);
        return false;
    }
    const bool running = bStartTressan(fmt::format("tressan -f{} -g0", routerListFile)) &&
                         OURSETTIMER(context_.window, RouterTressanWait, tressanPeriod);
    if (running)
        context_.report(ToList, std::string(text::spawning));
    return running;
}

void Companions::vFinishDiscovery() {
    OURKILLTIMER(context_.window, SubnetTick);
    if (context_.boxesOn)
        context_.vArpMessage(context_.settings.logData ? text::completedWithLog : text::completed);
    if (!isWindow(context_.window)) // Closed while the box was open.
        return;
    if (results_.devicesStored() == 0) {
        postMessage(context_.window, WM_CLOSE);
    } else if (!results_.switches().empty() && bStartKardel(results_.switches().front()) &&
               OURSETTIMER(context_.window, KardelWatch, kardelPeriod)) {
        context_.report(ToList, std::string(text::spawning));
    } else {
        vAskTressanForDevices();
    }
}

bool Companions::bStartKardel(const tagNETADDR& address) {
    if (!bNmIsAddrValid(address))
        return false;
    kardel_ = winExec(
        fmt::format("kardel -n{} -c{:x} -i{:x},{}", address.text(), context_.window, KARDEL_RTN_MSG, 0));
    kardelAnswered_ = false;
    if (started(kardel_))
        return true;
    context_.runFails();
    messageBox(0, "Win Exec Failed ", "", BoxIcon::Error);
    return false;
}

void Companions::closeKardel() {
    const HWND window = firstWindowOf(std::exchange(kardel_, 0));
    outputDebugString(fmt::format("Closing kardel: {}.", window));
    postMessage(window, WM_CLOSE);
}

void Companions::onKardelWatch() {
    if ((kardelElapsed_ += kardelPeriod) <= kardelPeriod)
        return;
    if (started(kardel_) && !kardelAnswered_ && currentSwitch_ < results_.switches().size())
        context_.reportFailure(fmt::format(text::switchesUnread, results_.switches()[currentSwitch_].text()));
    closeKardel();
    kardelElapsed_ = 0ms;
    if (++currentSwitch_ < results_.switches().size()) {
        bStartKardel(results_.switches()[currentSwitch_]);
        return;
    }
    OURKILLTIMER(context_.window, KardelWatch);
    vAskTressanForDevices();
}

void Companions::onKardelReply(HGLOBAL reply, HWND kardel) {
    outputDebugString(fmt::format("Msg returned from kardel: {}.", kardel));
    kardelAnswered_ = true;
    // kardel gives no table for a switch whose table it could not read whole.
    if (reply == 0 && currentSwitch_ < results_.switches().size())
        context_.reportFailure(fmt::format(text::switchesUnread, results_.switches()[currentSwitch_].text()));
    results_.bStoreKardelSwitches(reply);
    postMessage(kardel, WM_CLOSE);
}

void Companions::vAskTressanForDevices() {
    const bool wanted = context_.boxesOn && context_.vArpMessage(text::askTressan, BoxIcon::Question,
                                                                 BoxButtons::YesNo) == BoxAnswer::Yes;
    if (!wanted || !bStartTressan(fmt::format("TRESSAN -f{}", deviceListFile)) ||
        !OURSETTIMER(context_.window, ClosingTressanWait, tressanPeriod))
        postMessage(context_.window, WM_CLOSE);
}

}
