// Filling and enabling the fields of the configuration dialog.
#pragma once

#include "bootcfg/agentset/device_setup.h"
#include "bootcfg/agentset/settings.h"

namespace norvessa::bootcfg {

class SetupFields {
public:
    /// Fills a new dialog, from the caller's record if there is one.
    SetupFields(HWND dialog, const ModuleSettings& settings, const std::optional<tagDEVSETUP>& record);

    void moduleChanged();
    void ipBoxClicked();
    void ipxBoxClicked();

private:
    void hideFurtherInterfaces();
    void fillExisting(const tagDEVSETUP& record);
    void fillIdentity(const tagDEVSETUP& record);
    void fillSubImages(int count);
    void enableForModule();
    void enableFirst(uint16_t firstControl, size_t count);
    void offer(uint16_t list, const std::vector<int>& moduleIds);
    size_t interfaces() const { return settings_.ezExtension ? 1 : interfacesOf(layout_); }

    const HWND dialog_;
    const ModuleSettings& settings_;
    std::vector<tagMODULEVERSION> versions_;
    Layout layout_ = Layout::OneInterface;
    int nmmType_ = 1;
    bool needsCfg_ = true;
};

}
