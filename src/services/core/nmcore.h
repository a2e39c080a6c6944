// NMCORE and CLOCKSVC: traced memory, addresses, request numbers, suite settings and timers.
#pragma once

#include "platform/memory.h"
#include "platform/windows.h"
#include "services/core/device_kinds.h"
#include "shared/net_address.h"

namespace norvessa::inline services {

// Traced memory. Every block is zero-filled and shareable. GlobalBlock and Locked own the same things.
[[nodiscard]] inline HGLOBAL hNmGlobalAlloc(size_t size, SourcePlace place = {}) {
    return globalAlloc(size, place);
}
/// These three trace the caller to the debugger output when the handle names no block.
void vNmGlobalFree(HGLOBAL block, SourcePlace place = {});
[[nodiscard]] ByteSpan lpNmGlobalLock(HGLOBAL block, SourcePlace place = {});
void vNmGlobalUnlock(HGLOBAL block, SourcePlace place = {});
inline void vNmZeroMem(ByteSpan bytes) {
    std::ranges::fill(bytes, 0);
}

/// Leaves `address` alone when the text is no address.
bool bNmTextToAddr(tagNETADDR& address, std::string_view text);
inline std::string vNmAddrToText(const tagNETADDR& address) {
    return address.text();
}
inline void vNmSetAddrFamily(tagNETADDR& address, uint8_t family) {
    address.family = family;
}
inline uint8_t cNmGetAddrFamily(const tagNETADDR& address) {
    return address.family;
}
inline void vNmCopyAddr(tagNETADDR& destination, const tagNETADDR& source) {
    destination = source;
}
inline void vNmAssignAddr(tagNETADDR& destination, const tagNETADDR& source) {
    destination = source;
}
inline int iNmCompareAddr(const tagNETADDR& a, const tagNETADDR& b) {
    return a < b ? -1 : a > b;
}
inline bool bNmAddrEqual(const tagNETADDR& a, const tagNETADDR& b) {
    return a == b;
}
inline bool bNmIsAddrEmpty(const tagNETADDR& address) {
    return address.empty();
}
inline void vNmClearAddr(tagNETADDR& address) {
    address = {};
}
/// An IP or IPX address that is neither empty nor a broadcast. Loopback addresses are valid.
bool bNmIsAddrValid(const tagNETADDR& address);
/// That family with every address byte set to `value`.
void vNmFillAddr(tagNETADDR& address, uint8_t value, uint8_t family);

/// [Norvessa] "IP Subnet Mask", by default 255.255.255.0; false when the setting is no IP address.
bool bNmGetSubnetMask(tagNETADDR& mask);
/// The IP address under the mask, or the IPX network; empty for any other family.
tagNETADDR networkPart(const tagNETADDR& address, const tagNETADDR& mask);
/// Whether both lie in one network under the configured mask.
bool bNmSameNet(const tagNETADDR& a, const tagNETADDR& b);

/// A new request id for a request block; never 0.
uint16_t uiNmNextTag();
/// A new SNMP request-id: positive, counted on from a random start.
uint32_t lNmNextRequestId();

/// Dotted text; false when it needs `size` characters or more.
bool bNmOidToText(const Oid& oid, size_t size, std::string& text);

/// The suite directory as a suite path that ends with a separator.
bool bNmGetSuiteDir(std::string& directory);
/// [Norvessa] No3D: plain controls in place of shaded ones.
bool bNmNo3dLook();

enum class DefaultCommunity { Read, Write, Probe };
std::string defaultCommunity(DefaultCommunity which);

/// WM_TIMER with `id` reaches the window every `period` until the timer is killed.
inline bool OURSETTIMER(HWND window, uint16_t id, Millis period) {
    return window != 0 && setTimer(window, id, period) != 0;
}
inline void OURKILLTIMER(HWND window, uint16_t id) {
    killTimer(window, id);
}

}
