// Running kardel and tressan, and the end of a run.
#pragma once

#include "discovery/arpsweep/results.h"

namespace norvessa::discovery::arp {

class Companions {
public:
    Companions(Context& context, Results& results) : context_(context), results_(results) {}

    /// Writes tresrtr.log and starts tressan on it; RouterTressanWait then ticks.
    bool bRunTressanForRouters(const std::vector<tagNETADDR>& routers);
    bool bTressanRunning() const { return isWindow(tressanWindow_); }

    /// The completion box, kardel for each switch, the tressan question, and the close.
    void vFinishDiscovery();
    void onKardelWatch();
    void onKardelReply(HGLOBAL reply, HWND kardel);

private:
    bool bStartTressan(const std::string& commandLine);
    bool bStartKardel(const tagNETADDR& address);
    void closeKardel();
    void vAskTressanForDevices();

    Context& context_;
    Results& results_;
    HWND tressanWindow_ = 0;
    HINSTANCE kardel_ = 0;
    bool kardelAnswered_ = false; ///< For the switch that kardel runs for now.
    size_t currentSwitch_ = 0;
    Millis kardelElapsed_{};
};

}
