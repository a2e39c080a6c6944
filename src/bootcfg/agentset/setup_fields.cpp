// Filling and enabling the fields of the configuration dialog.
#include "bootcfg/agentset/setup_fields.h"

#include "bootcfg/agentset/dialog_controls.h"
#include "bootcfg/agentset/library.h"
#include "bootcfg/agentset/module_maps.h"
#include "bootcfg/agentset/setup_check.h"
#include "bootcfg/agentset/setup_view.h"
#include "platform/files.h"
#include "platform/text.h"
#include "services/core/nmcore.h"
#include "ui/controls.h"

namespace norvessa::bootcfg {
namespace {

constexpr int nmmTypeWithSeveralIpx = 3;
constexpr uint16_t configurationControls[] = {MaskEdit,     MaskLabel,    GatewayEdit,  GatewayLabel,
                                              CfgNameEdit,  CfgNameLabel, TemplateEdit, TemplateLabel,
                                              BrowseButton, BuildButton,  EditButton,   ReadEdit,
                                              ReadLabel,    WriteEdit,    WriteLabel,   CommunityGroup};

int valueOr(const std::map<int, int>& values, int key, int fallback) {
    return values.contains(key) ? values.at(key) : fallback;
}

std::string textOf(const MacAddress& mac) {
    return mac == MacAddress{} ? "" : toHex(mac);
}

std::string textOf(const tagNETADDR& address) {
    return address.empty() ? "" : address.text();
}

/// -1 when no item is accepted.
int indexWhere(const auto& items, const auto& accept) {
    const auto found = std::ranges::find_if(items, accept);
    return found == items.end() ? -1 : found - items.begin();
}

}

SetupFields::SetupFields(HWND dialog, const ModuleSettings& settings,
                         const std::optional<tagDEVSETUP>& record)
    : dialog_(dialog), settings_(settings),
      versions_(readVersions(moduleFile).value_or(std::vector<tagMODULEVERSION>())) {
    if (settings.ezExtension)
        hideFurtherInterfaces();
    ui::setItemText(dialog, ReadEdit, defaultCommunity(DefaultCommunity::Read));
    ui::setItemText(dialog, WriteEdit, defaultCommunity(DefaultCommunity::Write));
    ui::showItem(dialog, HelpButton, library().contextHelp);
    for (const tagSTATICMODULE& module : settings.modules)
        ui::addListItem(dialog, ModuleList, module.description.view());
    ui::selectListItem(dialog, ModuleList, -1);
    fillSubImages(0);
    ui::checkItem(dialog, IpBox, true);
    if (record && record->existing)
        fillExisting(*record);
    else if (record)
        fillIdentity(*record);
    enableForModule();
    if (record && record->cfgNameMode == cfgNameFixed) {
        ui::setItemText(dialog, CfgNameEdit, fileNameOf(record->cfgPath.view()));
        makeReadOnly(dialog, CfgNameEdit);
    }
}

void SetupFields::hideFurtherInterfaces() {
    for (const uint16_t first : {FirstMacEdit, FirstIpEdit, FirstIpxEdit, FirstSubImageList})
        for (size_t i = 1; i < mostInterfaces; ++i)
            ui::showItem(dialog_, first + i, false);
}

void SetupFields::fillExisting(const tagDEVSETUP& record) {
    for (size_t i = 0; i < mostInterfaces; ++i) {
        ui::setItemText(dialog_, FirstMacEdit + i, textOf(record.mac[i]));
        ui::setItemText(dialog_, FirstIpEdit + i, textOf(record.ip[i]));
        ui::setItemText(dialog_, FirstIpxEdit + i, textOf(record.ipx[i]));
    }
    ui::checkItem(dialog_, IpBox, record.usesIp);
    ui::checkItem(dialog_, IpxBox, record.usesIpx);
    const auto isModule = [&](const tagSTATICMODULE& module) { return module.id == record.moduleId; };
    ui::selectListItem(dialog_, ModuleList, indexWhere(settings_.modules, isModule));
    moduleChanged();
    const auto isImage = [&](const std::string& name) {
        return equalsNoCase(name, fileNameOf(record.imagePath.view()));
    };
    ui::selectListItem(dialog_, ImageList, indexWhere(ui::listItems(dialog_, ImageList), isImage));
    ui::setItemText(dialog_, TemplateEdit, record.templatePath.view());
    ui::setItemText(dialog_, CfgNameEdit, fileNameOf(record.cfgPath.view()));
    makeReadOnly(dialog_, FirstMacEdit);
}

void SetupFields::fillIdentity(const tagDEVSETUP& record) {
    const std::string mac = textOf(record.mac[0]);
    const uint16_t known = mac.empty() ? FirstIpEdit : FirstMacEdit;
    ui::setItemText(dialog_, known, mac.empty() ? textOf(record.ip[0]) : mac);
    makeReadOnly(dialog_, known);
}

void SetupFields::moduleChanged() {
    const tagSTATICMODULE* const module = selectedModule(dialog_, settings_);
    if (!module)
        return;
    const int id = module->id;
    offer(ImageList, {id});
    fillSubImages(valueOr(settings_.subImageCounts, id, 0));
    nmmType_ = valueOr(settings_.nmmTypes, id, 1);
    layout_ = layoutOf(*module);
    needsCfg_ = !settings_.skipCfg.contains(id);
    enableForModule();
}

void SetupFields::fillSubImages(int count) {
    for (int k = 0; k < int{mostSubImages}; ++k) {
        offer(FirstSubImageList + k, k < count ? settings_.subImageModules : std::vector<int>());
        ui::enableItem(dialog_, FirstSubImageList + k, k < count);
    }
    ui::enableItem(dialog_, SubImageLabel, count > 0);
}

void SetupFields::offer(uint16_t list, const std::vector<int>& moduleIds) {
    std::vector<std::string> images;
    for (const int id : moduleIds)
        for (const tagMODULEVERSION& version : versions_)
            if (version.moduleId == id)
                images.push_back(version.imageFile.str());
    ui::setListItems(dialog_, list, images);
    ui::selectListItem(dialog_, list, -1);
}

void SetupFields::enableForModule() {
    enableFirst(FirstMacEdit, interfaces());
    ipBoxClicked();
    enableFirst(FirstIpxEdit, ui::isItemChecked(dialog_, IpxBox) ? interfaces() : 0);
    for (const uint16_t control : configurationControls)
        ui::enableItem(dialog_, control, needsCfg_ && layout_ != Layout::WithoutValues);
}

void SetupFields::ipBoxClicked() {
    enableFirst(FirstIpEdit, ui::isItemChecked(dialog_, IpBox) ? interfaces() : 0);
}

void SetupFields::ipxBoxClicked() {
    const size_t addresses = nmmType_ == nmmTypeWithSeveralIpx ? interfaces() : 1;
    enableFirst(FirstIpxEdit, ui::isItemChecked(dialog_, IpxBox) ? addresses : 0);
}

void SetupFields::enableFirst(uint16_t firstControl, size_t count) {
    for (size_t i = 0; i < mostInterfaces; ++i)
        ui::enableItem(dialog_, firstControl + i, i < count);
}

}
