// The SNMP translator: one instance in each task that starts one. Request blocks are in request_block.h.
#pragma once

#include "platform/memory.h"
#include "shared/oid.h"
#include "shared/request_block.h"

namespace norvessa::inline translator {

/// Adds the template library and the five transport adapters to the desktop's module table.
void registerTranslatorModules();

/// The title of each instance's hidden window.
constexpr std::string_view translatorTitle = "SNMP Translator";

struct XltrOptions {
    std::string className;
    HWND trapClient = 0;
    std::string templateLibrary = {}; ///< Empty: PDUFORMS.DLL.
    bool forwardTraps = false;
    HGLOBAL trapTable = 0; ///< Stays the caller's.
};

/// 0, with the hidden window in `window` when that is given; -1 on failure, which leaves nothing behind.
[[nodiscard]] int iXltrStart(const XltrOptions& options, HWND* window = nullptr);
/// Frees the blocks that it still holds. A task that ends stops its translator too.
int iXltrStop();

/// 0 when the block was handed over: it comes back to its reply window exactly once, or is freed if that
/// window or the translator goes first. -1 leaves it with the caller.
[[nodiscard]] int iXltrSubmitRequest(HGLOBAL request);
/// The same for an owned block, which is freed when refused.
[[nodiscard]] inline bool submitRequest(GlobalBlock request) {
    return iXltrSubmitRequest(request.handle()) == 0 && request.release() != 0;
}

enum StackBit : uint16_t { StackIp = 1, StackIpx = 2 };
uint16_t uiXltrGetStacks();
/// 0 when the station answered, else -1. Dispatches the task's messages while it waits.
int iXltrEcho(const tagNETADDR& target);
/// Fills in the workstation's address of the family that `address` has.
void vXltrGetOwnAddress(tagNETADDR& address);
/// 0.0.0.0 for a name that is not found.
tagNETADDR xltrAddressOfHost(const std::string& name);

struct XltrCounters {
    uint32_t refusedEvents = 0;
    uint32_t foreignPackets = 0;
    uint32_t unmatchedAnswers = 0;
};
XltrCounters xltrCounters();

/// Stands in for the entry points of a template library that is not usable.
int NULLFUNCTION(uint16_t);
LRESULT LSNMPHANDLERWNDPROC(const MSG& msg);

/// Whether the identifier lies below the maker's enterprise, and the model number that it then holds.
bool bIsQndxOid(const tagXLTROID& oid);
uint16_t uiGetOidModel(const tagXLTROID& oid);

}
