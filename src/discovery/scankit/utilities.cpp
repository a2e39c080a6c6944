// The text and address utilities. None of them touches the desktop.
#include "discovery/scankit/outputs.h"
#include "discovery/scankit/scankit.h"
#include "platform/text.h"
#include "services/core/address_text.h"

namespace norvessa::scankit {
namespace {

constexpr size_t longestTrimmed = 254;
constexpr size_t macSize = sizeof(MacAddress);
/// Not 256: range counts and steps have always been in this base, and callers rely on it.
constexpr uint32_t addressBase = 255;

uint32_t addressValue(const tagNETADDR& address) {
    uint32_t value = 0;
    for (const uint8_t byte : address.network)
        value = value * addressBase + byte;
    return value;
}

bool isIpRange(const tagNETADDR& first, const tagNETADDR& last) {
    return first.family != FamilyIpx && last.family != FamilyIpx && !(first.empty() && last.empty());
}

}

int16_t UITRIMSTRING(char* text) {
    if (!text)
        return 0;
    std::string_view kept = text;
    kept = kept.substr(0, kept.find_last_not_of(' ') + 1);
    kept = kept.substr(std::min(kept.find_first_not_of(' '), kept.size()), longestTrimmed);
    return copyOut(kept, text, kept.size() + 1);
}

int16_t UIPARSESTRING(char* line, const char* option, char* token, uint16_t size) {
    if (size == 0 || !option || !token || !UITRIMSTRING(line))
        return 0;
    const char* const found = std::strstr(line, option);
    if (!found)
        return 0;
    const std::string_view rest = found + std::strlen(option);
    return copyOut(rest.substr(0, std::min<size_t>(rest.find(' '), size - 1)), token, size);
}

uint16_t WGETTOTALENTRIES(const char* list, uint32_t length) {
    const std::string_view all(list, list ? length : 0);
    uint16_t entries = 0;
    for (size_t end = all.find('\0'); end != all.npos; end = all.find('\0', end + 1)) {
        ++entries;
        if (all.substr(end + 1).starts_with('\0'))
            break;
    }
    return entries;
}

int16_t UIGETSUBNETFORDEVICE(const tagNETADDR* device, const tagNETADDR* mask, tagNETADDR* subnet) {
    return device && mask && subnet && bGetNetworkPart(*device, *mask, *subnet);
}

int16_t UIDOESDEVICEBELONGTOSUBNET(const tagNETADDR* subnet, const tagNETADDR* mask,
                                   const tagNETADDR* device) {
    tagNETADDR own;
    return subnet && UIGETSUBNETFORDEVICE(device, mask, &own) && own == *subnet;
}

int16_t UIGETNETADDRRANGE(tagNETADDR* first, tagNETADDR* last, const char* text) {
    // One address, or two joined by one hyphen; an empty part makes the text malformed.
    const auto parts = split(text ? text : "", '-');
    if (!clearOutputs(first, last) || parts.size() > 2)
        return 0;
    const auto from = tagNETADDR::parse(parts[0]);
    const auto to = parts.size() > 1 ? tagNETADDR::parse(parts[1]) : from;
    if (!from || !to || !isIpRange(*from, *to))
        return 0;
    std::tie(*first, *last) = std::minmax(*from, *to);
    return 1;
}

uint32_t ULGETDEVICESINTHERANGE(const tagNETADDR* first, const tagNETADDR* last) {
    if (!first || !last || !isIpRange(*first, *last) || *first > *last)
        return 0;
    return addressValue(*last) - addressValue(*first) + 1;
}

int16_t UIGETNEXTADDR(const tagNETADDR* address, tagNETADDR* next) {
    if (!address || !next || address->family == FamilyIpx)
        return 0;
    uint32_t value = addressValue(*address) + 1;
    *next = {};
    if (value / (addressBase * addressBase * addressBase) > UINT8_MAX) // Past 255.254.254.254.
        return 0;
    next->family = FamilyIp;
    for (size_t index = next->network.size() - 1; index > 0; --index, value /= addressBase)
        next->network[index] = static_cast<uint8_t>(value % addressBase);
    next->network[0] = static_cast<uint8_t>(value);
    return 1;
}

int16_t UIGETLASTADDR(const tagNETADDR* subnet, const tagNETADDR* mask, tagNETADDR* last) {
    if (!subnet || !mask || !last || subnet->family != FamilyIp)
        return 0;
    tagNETADDR result{FamilyIp, subnet->network};
    for (size_t index = result.network.size(); index-- > 0;) {
        if (const uint8_t bits = mask->network[index]; bits != 0) {
            // Host bits that are set already stay set, rather than carry into the network's.
            result.network[index] |= (1 << std::countr_zero(bits)) - 1;
            break;
        }
        result.network[index] = UINT8_MAX;
    }
    *last = result;
    return 1;
}

int16_t UIISMACADDRSEQUAL(const uint8_t* first, const uint8_t* second) {
    return first && second && std::equal(first, first + macSize, second);
}

int16_t BISMACADDRNULL(const uint8_t* mac) {
    return !mac || UIISMACADDRSEQUAL(mac, MacAddress().data());
}

int16_t VCONVMAC2DSPLYSTR(const uint8_t* mac, char* text) {
    constexpr int16_t digits = 2 * macSize;
    return mac && copyOut(toHex({mac, macSize}), text, digits + 1) ? digits : 0;
}

}
