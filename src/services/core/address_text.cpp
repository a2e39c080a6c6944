// The address and text functions that HOSTLINK and ARPSWEEP share.
#include "services/core/address_text.h"

#include "services/core/nmcore.h"

namespace norvessa::inline services {

bool bGetNetworkPart(const tagNETADDR& address, const tagNETADDR& mask, tagNETADDR& network) {
    network = networkPart(address, mask);
    return network.family != FamilyNone;
}

bool bSameNetwork(const tagNETADDR& a, const tagNETADDR& b, const tagNETADDR& mask) {
    tagNETADDR first, second;
    return bGetNetworkPart(a, mask, first) && bGetNetworkPart(b, mask, second) && first == second;
}

bool bTrimBlanks(std::string& text) {
    constexpr size_t longest = 79;
    text.erase(text.find_last_not_of(' ') + 1);
    text = text.substr(std::min(text.find_first_not_of(' '), text.size()), longest);
    return true;
}

bool bGetWordAfterKey(std::string text, std::string_view key, std::string& word) {
    bTrimBlanks(text);
    const size_t found = text.find(key);
    if (found == text.npos)
        return false;
    text.erase(0, found + key.size());
    word = text.substr(0, text.find(' '));
    return true;
}

}
