// The boot server's report of a request that it could not serve, for the configuration programs.
#pragma once

#include "platform/windows.h"
#include "shared/net_address.h"

namespace norvessa::inline shared {

constexpr std::string_view bootServerClass = "NETBOOTD";

/// Broadcast with the handle of the boot server's tagDESCREQ in lParam. Each registered program reads the
/// block, adds 1 to `acknowledged` and leaves the block to its owner.
inline const MessageId WM_NMS_CONFIG_REQUEST = registerWindowMessage("WM_NMS_CONFIG_REQUEST");

enum FailedRequestKind : uint16_t { FailedBootp = 1, FailedTftp = 2 };
using VendorArea = std::array<uint8_t, 64>;

#pragma pack(push, 1)
struct tagDESCREQ {
    static constexpr int16_t isFree = -1;

    MacAddress hardwareAddress{};
    uint8_t hardwareType = 0;
    std::array<uint8_t, 4> address{};
    FixedText<512> message;
    int16_t acknowledged = isFree;
    FailedRequestKind kind{};
    FixedText<128> fileName;          ///< TFTP only.
    std::array<uint8_t, 4> gateway{}; ///< BOOTP only, like the vendor area.
    VendorArea vendorArea{};
};
#pragma pack(pop)
static_assert(sizeof(tagDESCREQ) == 723 && offsetof(tagDESCREQ, acknowledged) == 523);

}
