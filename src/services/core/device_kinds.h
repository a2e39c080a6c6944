// UNITKIND: what a sysObjectID says about a device, from data/device_kinds.txt.
#pragma once

#include "shared/oid.h"

namespace norvessa::inline services {

enum MediaKind : uint16_t { MediaNone = 0, MediaEthernet = 2, MediaTokenRing = 3 };

struct DeviceKind {
    Oid sysObjectId;
    MediaKind media;
    std::string deviceType; ///< A number, as text.
    std::string dbType;     ///< "BOX", "BRIDGE" or "SWITCH".
    std::string series;
    std::string model;
    std::vector<std::string> capabilities;
};

const std::vector<DeviceKind>& deviceKinds();
/// Null for an unknown sysObjectID.
const DeviceKind* findDeviceKind(const Oid& sysObjectId);

/// `attribute` is "Media", "DeviceType" or "QNDXDBType". Leaves `text` alone when either is unknown.
bool bGetOidAttr(const Oid& sysObjectId, std::string_view attribute, std::string& text);

struct tagDEVKIND {
    uint16_t kind = MediaNone;
    uint16_t model = 0; ///< An index into deviceKinds().
};
bool bNmOidToDevKind(const Oid& sysObjectId, tagDEVKIND& kind);

/// Whether a DeviceType text belongs to the series or model that `pattern` names.
bool bNmMatchModel(std::string_view pattern, std::string_view deviceType);

}
