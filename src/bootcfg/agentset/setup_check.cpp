// Checking what the operator has entered in the configuration dialog.
#include "bootcfg/agentset/setup_check.h"

#include "bootcfg/agentset/dialog_controls.h"
#include "bootcfg/agentset/library.h"
#include "bootcfg/agentset/messages.h"
#include "platform/files.h"
#include "platform/text.h"
#include "services/core/nmcore.h"
#include "ui/controls.h"

namespace norvessa::bootcfg {
namespace {

constexpr size_t longestBootFile = 79; ///< In bytes: the boot table refuses an entry with a longer one.

/// The station, where the device can reach it, else this host's address on the way to the device. A
/// loopback address reaches only a device on loopback; when none reaches it, an empty address.
tagNETADDR trapReceiverFor(const tagNETADDR& station, const tagNETADDR& device) {
    const auto reaches = [&](Ipv4 address) {
        return address != anyAddress && (!isLoopback(address) || isLoopback(device.ip()));
    };
    if (station.family == FamilyIpx || device.family != FamilyIp ||
        (station.family == FamilyIp && reaches(station.ip())))
        return station;
    const Ipv4 towards = network().addressTowards({device.ip()}).value_or(anyAddress);
    return reaches(towards) ? tagNETADDR::fromIp(towards) : tagNETADDR();
}

class Checker {
public:
    Checker(HWND dialog, const ModuleSettings& settings, const std::string& root)
        : dialog_(dialog), settings_(settings), root_(root) {}

    std::optional<DeviceSetup> run() {
        const bool good = takeModule() && takeImage() && takeFiles() && takeMacs() && takeNetAddresses() &&
                          (!setup_.needsCfg || layout_ == Layout::WithoutValues || takeNetworkValues());
        setup_.trapCommunity = defaultCommunity(DefaultCommunity::Read);
        return good ? std::optional(setup_) : std::nullopt;
    }

private:
    std::string text(uint16_t control) const { return ui::itemText(dialog_, control); }
    size_t interfaces() const { return settings_.ezExtension ? 1 : interfacesOf(layout_); }

    bool refuse(StringId message, uint16_t control, std::string_view detail = "") const {
        showMessage(dialog_, message, detail);
        ui::focusItem(dialog_, control);
        return false;
    }

    template <size_t N>
    bool takePath(FixedText<N>& field, const std::string& path, uint16_t control) {
        field = path;
        return path.size() < N || refuse(PathTooLong, control, path);
    }

    bool takeModule() {
        const tagSTATICMODULE* const module = selectedModule(dialog_, settings_);
        if (!module)
            return refuse(NeedModule, ModuleList);
        layout_ = layoutOf(*module);
        record_.moduleId = module->id;
        record_.multiInterface = interfacesOf(layout_) > 1;
        setup_.ethernet = module->hardwareType == hardwareEthernet;
        setup_.needsCfg = !settings_.skipCfg.contains(int{module->id});
        return true;
    }

    bool takeImage() {
        const std::string image = text(ImageList);
        return image.empty() ? refuse(NeedImage, ImageList)
                             : takePath(record_.imagePath, root_ + image, ImageList);
    }

    bool takeFiles() {
        if (!setup_.needsCfg)
            return takePath(record_.cfgPath, record_.imagePath.str(), ImageList);
        const std::string templatePath = text(TemplateEdit), name(trim(text(CfgNameEdit)));
        if (templatePath.empty())
            return refuse(NeedTemplate, BrowseButton);
        if (!fileExists(templatePath))
            return refuse(NoSuchTemplate, BrowseButton, templatePath);
        if (name.empty())
            return refuse(NeedCfgName, CfgNameEdit);
        if (name.find_first_of("\\/:") != name.npos)
            return refuse(PathInCfgName, CfgNameEdit);
        const std::string file = contains(name, ".") ? name : name + ".cfg";
        if (file.size() > longestBootFile)
            return refuse(PathTooLong, CfgNameEdit, root_ + file);
        return takePath(record_.templatePath, templatePath, BrowseButton) &&
               takePath(record_.cfgPath, root_ + file, CfgNameEdit);
    }

    bool takeMacs() {
        for (size_t i = 0; i < interfaces(); ++i) {
            const std::string& digits = setup_.macTexts[i] = text(FirstMacEdit + i);
            if (i > 0 && digits.empty())
                continue;
            const Bytes mac = parseHex(digits).value_or(Bytes());
            if (mac.size() != sizeof(MacAddress) || digits.size() != 2 * mac.size())
                return refuse(BadMacAddress, FirstMacEdit + i, digits);
            std::ranges::copy(mac, record_.mac[i].begin());
        }
        return true;
    }

    bool takeAddress(tagNETADDR& address, AddrFamily family, uint16_t control, StringId complaint,
                     bool required = false) {
        const std::string typed = text(control);
        return (typed.empty() && !required) || (bNmTextToAddr(address, typed) && address.family == family) ||
               refuse(complaint, control, typed);
    }

    bool takeNetAddresses() {
        record_.usesIp = ui::isItemChecked(dialog_, IpBox);
        record_.usesIpx = ui::isItemChecked(dialog_, IpxBox);
        for (size_t i = 0; record_.usesIp && i < interfaces(); ++i)
            if (!takeAddress(record_.ip[i], FamilyIp, FirstIpEdit + i, BadIpAddress, i == 0))
                return false;
        for (size_t i = 0; record_.usesIpx && i < interfaces(); ++i)
            if (!takeAddress(record_.ipx[i], FamilyIpx, FirstIpxEdit + i, BadIpxAddress, i == 0))
                return false;
        return true;
    }

    bool takeNetworkValues() {
        setup_.communities = {text(ReadEdit), text(WriteEdit)};
        setup_.trapReceiver = trapReceiverFor(library().station, record_.ip[0]);
        for (size_t k = 0; k < mostSubImages; ++k)
            setup_.subImages[k] = text(FirstSubImageList + k);
        return takeAddress(setup_.subnetMask, FamilyIp, MaskEdit, BadSubnetMask) &&
               takeAddress(setup_.gateway, FamilyIp, GatewayEdit, BadGateway) &&
               (!setup_.communities.read.empty() || refuse(NeedReadCommunity, ReadEdit)) &&
               (!setup_.communities.write.empty() || refuse(NeedWriteCommunity, WriteEdit)) &&
               warnWithoutTrapReceiver();
    }

    /// A file that names no trap receiver is still built, since the operator may mend it with Edit.
    bool warnWithoutTrapReceiver() {
        if (!setup_.trapReceiver.empty())
            return true;
        setup_.trapReceiver = tagNETADDR::fromIp(anyAddress);
        showWarning(dialog_, NoTrapReceiver,
                    record_.ip[0].family == FamilyIp ? record_.ip[0].text() : "the device");
        return true;
    }

    const HWND dialog_;
    const ModuleSettings& settings_;
    const std::string& root_;
    Layout layout_ = Layout::OneInterface;
    DeviceSetup setup_;
    tagDEVSETUP& record_ = setup_.record;
};

}

const tagSTATICMODULE* selectedModule(HWND dialog, const ModuleSettings& settings) {
    const int index = ui::listSelection(dialog, ModuleList);
    return index < 0 ? nullptr : &settings.modules.at(index);
}

std::optional<DeviceSetup> checkSetup(HWND dialog, const ModuleSettings& settings, const std::string& root) {
    return Checker(dialog, settings, root).run();
}

}
