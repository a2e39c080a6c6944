// The translator's calls, which find their instance through the current task.
#include "services/pduforms/pduforms.h"
#include "translator/engine.h"

namespace norvessa::inline translator {
namespace {

// Keeps one Engine per task and turns the translator's plain calls into calls on it. iXltrStart
// creates the engine, window messages and requests reach it through LSNMPHANDLERWNDPROC, and
// iXltrStop or WM_DESTROY ends it. Without an engine the calls return -1, zero or an empty value.
// The member is emptied before the engine is stopped, so a WM_DESTROY that arrives during the stop
// finds nothing left to do.
struct Instance {
    std::shared_ptr<xltr::Engine> engine;

    ~Instance() { stop(); }
    void stop() {
        if (const auto stopping = std::exchange(engine, nullptr))
            stopping->stop();
    }
};

/// Shared, so that it outlives a stop that comes in the middle of one of its own calls.
std::shared_ptr<xltr::Engine> engine() {
    return taskState<Instance>().engine;
}

}

void registerTranslatorModules() {
    registerPduForms();
    registerUdpAdapters();
    registerIpxAdapter();
    registerOutOfBandAdapter();
}

int iXltrStart(const XltrOptions& options, HWND* window) {
    if (engine())
        return -1;
    // The engine is entered in the task's state before it starts, because messages for its new
    // window may arrive during the start and look for it there.
    const auto starting = taskState<Instance>().engine = std::make_shared<xltr::Engine>(options);
    // A different engine here means that a stop came during the start, which then counts as
    // failed.
    if (!starting->start() || starting != engine()) {
        // The task's state may no longer hold this engine, so it is stopped directly. If the state
        // does hold it, the next line stops it again, which Engine::stop must bear.
        starting->stop();
        taskState<Instance>().stop();
        return -1;
    }
    if (window)
        *window = starting->window();
    return 0;
}

int iXltrStop() {
    taskState<Instance>().stop();
    return 0;
}

LRESULT LSNMPHANDLERWNDPROC(const MSG& msg) {
    const auto running = engine();
    if (msg.message == WM_DESTROY)
        return iXltrStop();
    return running ? running->handle(msg) : defWindowProc(msg);
}

int iXltrSubmitRequest(HGLOBAL request) {
    const auto header = readBlock<tagHPD>(request);
    // A result of 0 says just that the request is queued. Its outcome comes later through
    // Request::deliver, and that may be Busy.
    const bool posted = header && header->ready == 1 && engine() &&
                        postMessage({engine()->window(), WM_XLTR_REQUEST, 0, request, xltr::discardRequest});
    return posted ? 0 : -1;
}

uint16_t uiXltrGetStacks() {
    const auto loaded = [](AddrFamily family) { return engine() && engine()->stacks().adapterFor(family); };
    return (loaded(FamilyIp) ? StackIp : 0) | (loaded(FamilyIpx) ? StackIpx : 0);
}

int iXltrEcho(const tagNETADDR& target) {
    constexpr int patience = 20;
    const xltr::Adapter* const adapter = engine() ? engine()->stacks().adapterFor(target.family) : nullptr;
    // An adapter need not offer an echo; then the result is -1, as for a target that gives no
    // reply.
    return adapter && adapter->echo && adapter->echo(target, patience) ? 0 : -1;
}

void vXltrGetOwnAddress(tagNETADDR& address) {
    // The caller sets the family beforehand to choose the stack. Without a matching adapter the
    // address stays as it was.
    const xltr::Adapter* const adapter = engine() ? engine()->stacks().adapterFor(address.family) : nullptr;
    if (adapter && adapter->ownAddress)
        address = adapter->ownAddress();
}

tagNETADDR xltrAddressOfHost(const std::string& name) {
    const xltr::Adapter* const adapter = engine() ? engine()->stacks().adapterFor(FamilyIp) : nullptr;
    return tagNETADDR::fromIp(adapter && adapter->hostByName ? adapter->hostByName(name).value_or(anyAddress)
                                                             : anyAddress);
}

XltrCounters xltrCounters() {
    return engine() ? engine()->counters() : XltrCounters{};
}

int NULLFUNCTION(uint16_t) {
    return -1;
}

bool bIsQndxOid(const tagXLTROID& oid) {
    // Enterprise object ids begin 1.3.6.1.4.1, so the enterprise number is the seventh part, at
    // index 6.
    constexpr size_t enterprisePlace = 7;
    return oid.count >= enterprisePlace && oid.subIds[enterprisePlace - 1] == makersEnterpriseNumber;
}

uint16_t uiGetOidModel(const tagXLTROID& oid) {
    constexpr size_t modelPlace = 9;
    // An id with fewer than nine parts has no model and gives 0.
    return oid.count >= modelPlace ? oid.subIds[modelPlace - 1] : 0;
}

}
