// A device as the dialog has checked it: all that its CFG file and its boot table lines are made from.
#pragma once

#include "bootcfg/agentset/agentset.h"

namespace norvessa::bootcfg {

enum class Layout { ThreeInterfaces = 1, TwoInterfaces, OneInterface, WithoutValues };

constexpr Layout layoutOf(const tagSTATICMODULE& module) {
    if (module.moduleClass == classMultiInterface && module.hardwareType == hardwareEthernet)
        return Layout::ThreeInterfaces;
    if (module.moduleClass == classMultiInterface && module.hardwareType == hardwareTokenRing)
        return Layout::TwoInterfaces;
    return module.moduleClass == classWithoutValues ? Layout::WithoutValues : Layout::OneInterface;
}

constexpr size_t interfacesOf(Layout layout) {
    return layout == Layout::ThreeInterfaces ? 3 : layout == Layout::TwoInterfaces ? 2 : 1;
}

struct Communities {
    std::string read, write;
};

constexpr size_t mostSubImages = 3;

struct DeviceSetup {
    tagDEVSETUP record;
    bool ethernet = true;
    bool needsCfg = true;
    std::array<std::string, mostInterfaces> macTexts; ///< As typed; empty for an interface that is not used.
    tagNETADDR subnetMask, gateway, trapReceiver;
    Communities communities;
    std::string trapCommunity;
    std::array<std::string, mostSubImages> subImages;
};

}
