// The NetWare network as the home's netware.txt describes it. docs/ipx-discovery.md gives the format.
#pragma once

#include "shared/net_address.h"

#include <map>

namespace norvessa::netware {

constexpr std::string_view descriptionFile = "netware.txt";
constexpr std::string_view addressProperty = "NET_ADDRESS";

using IpxNetwork = std::array<uint8_t, 4>;

struct Property {
    std::string name;
    Bytes value;
};

struct BinderyObject {
    uint16_t type = 0;
    std::string name;
    std::vector<Property> properties;
};

struct FileServer {
    std::string name;
    tagNETADDR address;
    bool isDefault = false;
    bool down = false;
    bool diagnostics = true;
    std::vector<IpxNetwork> networks;
    std::vector<BinderyObject> objects; ///< An object's id is its index.
    std::map<std::pair<uint16_t, std::string>, uint32_t> idByTypeAndName;
};

struct Description {
    std::vector<FileServer> servers;
    std::vector<tagNETADDR> nodes;
    /// Names the first line that was not understood. Such lines are passed over.
    std::string complaint;

    static Description parse(std::string_view text);
    /// Without the file there is no server.
    static Description load();
};

}
