// The discovery itself: routers for their interfaces, then subnets for their devices.
#pragma once

#include "discovery/arpsweep/companions.h"
#include "discovery/arpsweep/identifier.h"

namespace norvessa::discovery::arp {

class Sweep {
public:
    Sweep(Context& context, Identifier& identifier, Results& results, Companions& companions)
        : context_(context), identifier_(identifier), results_(results), companions_(companions) {}

    /// True when the entry is in its table afterwards.
    bool bAddSubnet(const tagNETADDR& address);
    bool bAddRouter(const tagNETADDR& address);
    const std::vector<Router>& routers() const { return routers_; }
    const std::vector<Subnet>& subnets() const { return subnets_; }

    void vProcessRouters();
    void vProcessSubnets();
    void vCheckArpProgress();
    /// A block that is not ARPSWEEP's own is left alone.
    void bOnArpReply(GlobalBlock reply);
    /// A failed router that has been given its community is asked again.
    void bOnArpDbChange(DESCRECID record);
    void onTressanComplete();

private:
    enum class Stage { Routers, AwaitingTressan, Subnets, Finished };

    // routers.cpp
    bool routersBusy() const;
    void afterRouterWork();
    void onInterfaceReply(Router& router, const tagHPD& header, ByteView reply);
    void reportInterfacesCut(const Router& router);
    void tryTressanOnFailedRouters();

    // subnets.cpp
    bool inSubnet(const tagNETADDR& address, const Subnet& subnet) const;
    const tagARPIFACE* interfaceIn(const Router& router, const Subnet& subnet) const;
    std::optional<size_t> nextRouterFor(const Subnet& subnet) const;
    bool hasRouterToAsk(const Subnet& subnet) const;
    void askNextRouter(Subnet& subnet);
    void bSendArpTableRequest(Subnet& subnet);
    void reportUnread(Subnet& subnet);
    void onArpReply(Subnet& subnet, const tagHPD& header, ByteView reply);
    std::string describe(const Subnet& subnet) const;
    Subnet* currentSubnet();

    Context& context_;
    Identifier& identifier_;
    Results& results_;
    Companions& companions_;
    std::vector<Router> routers_;
    std::vector<Subnet> subnets_;
    Stage stage_ = Stage::Routers;
    bool tickStarted_ = false;
    std::optional<tagNETADDR> current_; ///< The one subnet that identifies its devices.
};

}
