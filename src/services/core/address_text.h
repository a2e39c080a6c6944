// The address and text functions that HOSTLINK and ARPSWEEP share.
#pragma once

#include "shared/net_address.h"

namespace norvessa::inline services {

/// Both of one family, IP or IPX, and in one network under the mask.
bool bSameNetwork(const tagNETADDR& a, const tagNETADDR& b, const tagNETADDR& mask);
/// False for a family other than IP and IPX.
bool bGetNetworkPart(const tagNETADDR& address, const tagNETADDR& mask, tagNETADDR& network);
/// Removes leading and trailing blanks, and leaves at most 79 characters.
bool bTrimBlanks(std::string& text);
/// What directly follows `key` in the trimmed text, up to the next blank; with no key, the first word.
bool bGetWordAfterKey(std::string text, std::string_view key, std::string& word);

}
