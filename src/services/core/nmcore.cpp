// The core utilities.
#include "services/core/nmcore.h"

#include "platform/clock.h"
#include "platform/files.h"
#include "platform/ini.h"

#include <fmt/format.h>
#include <random>

namespace norvessa::inline services {
namespace {

constexpr std::string_view suiteSection = "Norvessa";
constexpr uint32_t largestRequestId = INT32_MAX;

struct Counters {
    uint16_t tag = 0;
    uint32_t requestId = std::random_device()() % largestRequestId;
};

/// bNmSameNet runs in loops over whole databases, so it reads the file once a second at most.
struct CachedMask {
    tagNETADDR mask;
    Millis readAt = -forever;
};

void traceIfStale(HGLOBAL block, std::string_view operation, SourcePlace place) {
    if (globalSize(block) == 0)
        outputDebugString(
            fmt::format("{}:{}: {} of no block ({})\n", place.file, place.line, operation, block));
}

}

void vNmGlobalFree(HGLOBAL block, SourcePlace place) {
    traceIfStale(block, "free", place);
    globalFree(block);
}

ByteSpan lpNmGlobalLock(HGLOBAL block, SourcePlace place) {
    traceIfStale(block, "lock", place);
    return globalLock(block);
}

void vNmGlobalUnlock(HGLOBAL block, SourcePlace place) {
    traceIfStale(block, "unlock", place);
    globalUnlock(block);
}

bool bNmTextToAddr(tagNETADDR& address, std::string_view text) {
    const auto parsed = tagNETADDR::parse(text);
    address = parsed.value_or(address);
    return parsed.has_value();
}

bool bNmIsAddrValid(const tagNETADDR& address) {
    const ByteView station = address.family == FamilyIpx ? ByteView(address.node) : address.bytes();
    const bool broadcast = std::ranges::all_of(station, [](uint8_t byte) { return byte == 0xFF; });
    return (address.family == FamilyIp || address.family == FamilyIpx) && !address.empty() && !broadcast;
}

void vNmFillAddr(tagNETADDR& address, uint8_t value, uint8_t family) {
    address = {family};
    address.network.fill(value);
    address.node.fill(family == FamilyIpx ? value : 0);
}

bool bNmGetSubnetMask(tagNETADDR& mask) {
    const auto parsed = parseIpv4(IniFile(coreIni).text(suiteSection, "IP Subnet Mask", "255.255.255.0"));
    if (parsed)
        mask = tagNETADDR::fromIp(*parsed);
    desktopState<CachedMask>() = {tagNETADDR::fromIp(parsed.value_or(0xFFFFFF00)), now()};
    return parsed.has_value();
}

tagNETADDR networkPart(const tagNETADDR& address, const tagNETADDR& mask) {
    if (address.family == FamilyIp)
        return tagNETADDR::fromIp(address.ip() & mask.ip());
    return address.family == FamilyIpx ? tagNETADDR{FamilyIpx, address.network} : tagNETADDR{};
}

bool bNmSameNet(const tagNETADDR& a, const tagNETADDR& b) {
    const CachedMask& cached = desktopState<CachedMask>();
    if (tagNETADDR fresh; cached.readAt + 1s < now())
        bNmGetSubnetMask(fresh);
    const tagNETADDR network = networkPart(a, cached.mask);
    return network.family != FamilyNone && network == networkPart(b, cached.mask);
}

uint16_t uiNmNextTag() {
    uint16_t& tag = desktopState<Counters>().tag;
    return tag = tag % UINT16_MAX + 1;
}

uint32_t lNmNextRequestId() {
    uint32_t& id = desktopState<Counters>().requestId;
    return id = id % largestRequestId + 1;
}

bool bNmOidToText(const Oid& oid, size_t size, std::string& text) {
    const std::string dotted = oidText(oid);
    if (oid.empty() || dotted.size() >= size)
        return false;
    text = dotted;
    return true;
}

bool bNmGetSuiteDir(std::string& directory) {
    directory = homeDrive;
    return true;
}

bool bNmNo3dLook() {
    return IniFile(coreIni).number(suiteSection, "No3D", 0) != 0;
}

std::string defaultCommunity(DefaultCommunity which) {
    constexpr std::string_view keys[] = {"ReadCommunity", "WriteCommunity", "ProbeCommunity"};
    return coreSettingOrShipped(suiteSection, keys[static_cast<int>(which)]);
}

}
