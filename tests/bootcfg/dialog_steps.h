// Filling in the configuration dialog as an operator would.
#pragma once

#include "boot_fixture.h"
#include "bootcfg/agentset/dialog_controls.h"
#include "support/widgets.h"

#include <QComboBox>

namespace norvessa::test {

/// The shipped modules, by their place in the list.
enum SampleModule { EthernetHub, TokenRingHub, ThreePortAgent, TwoPortAgent, Probe };

inline HWND setupDialog() {
    return findWindowByTitle("New Device Configuration");
}

inline void choose(uint16_t list, int index) {
    ui::findControl<QComboBox>(setupDialog(), list)->setCurrentIndex(index);
    DesktopTest::settle();
}

/// Everything but the hardware address, for a device at `ip` whose CFG file is dev.cfg.
inline void fillDialog(SampleModule module, std::string_view ip,
                       std::string_view templatePath = "C:\\PROFILES\\en21.cfg") {
    choose(ModuleList, module);
    choose(ImageList, 0);
    type(setupDialog(), FirstIpEdit, ip);
    type(setupDialog(), TemplateEdit, templatePath);
    type(setupDialog(), CfgNameEdit, "dev");
    type(setupDialog(), MaskEdit, "255.0.0.0");
    type(setupDialog(), GatewayEdit, "10.0.0.9");
}

}
