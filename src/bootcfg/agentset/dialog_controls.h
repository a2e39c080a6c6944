// The controls of the dialog "New Device Configuration", and the messages that its view posts.
#pragma once

#include "platform/types.h"

namespace norvessa::bootcfg {

/// Each of the four named First is followed by two more of its kind.
enum SetupControl : uint16_t {
    ModuleList = 110,
    ImageList = 112,
    FirstSubImageList = 113,
    FirstMacEdit = 133,
    IpBox = 136,
    IpxBox = 137,
    FirstIpEdit = 138,
    FirstIpxEdit = 141,
    EditButton = 146,
    BuildButton = 147,
    CfgNameEdit = 148,
    MaskEdit = 149,
    TemplateEdit = 159,
    BrowseButton = 160,
    GatewayEdit = 161,
    MaskLabel = 169,
    GatewayLabel = 170,
    ReadEdit = 171,
    WriteEdit = 172,
    HelpButton = 173,
    ReadLabel = 174,
    WriteLabel = 175,
    CommunityGroup = 176,
    CfgNameLabel = 177,
    TemplateLabel = 178,
    SubImageLabel = 179,
};

constexpr MessageId WM_ACTIVATE = 0x0006;
constexpr MessageId WM_KEYDOWN = 0x0100; ///< wParam: the virtual key.

}
