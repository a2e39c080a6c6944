// Status traps and their events.
#include "services/alerthub/alerthub.h"

#include "platform/clock.h"
#include "platform/ini.h"
#include "services/core/nmcore.h"
#include "services/pduforms/template_builder.h"
#include "services/snmp/codec.h"

#include <set>

namespace norvessa::inline services {
namespace {

// Builds a trap request as a block that owns two others: a template naming the trap's objects and
// a description of the trap itself. Both public builders choose their list of values and pass it
// to buildTrap, which first raises the named event for up and down. Registrations are shared
// across the desktop, so an event reaches windows of other tasks. A receiver takes the event block
// apart with the two getters at the end.
enum TrapObject : uint32_t { DeviceAddress = 1, DeviceObjectId, RepresentativeAddress, DispatchAddress };
constexpr uint32_t trapObjectsBranch = 2;
// Indexed by AlertStatus: down gives 2, up gives 1 and flagged gives 3.
constexpr uint32_t specificOfStatus[] = {2, 1, 3};

using Registrations = std::set<std::pair<HWND, std::string>>;

// The field is a view, so the value behind it must live until buildTrap has copied it. The callers
// pass their own parameters, which do.
struct TrapValue {
    TrapObject object;
    FieldType type;
    ByteView field;
};

void raiseEvent(std::string_view name, const tagNETADDR& device) {
    Registrations& registrations = desktopState<Registrations>();
    // Windows that closed without unregistering are removed here, before anything is posted to
    // them.
    std::erase_if(registrations, [](const auto& entry) { return !isWindow(entry.first); });
    const Bytes event = ByteWriter().record(device).terminatedText(name).take();
    // Each window gets a block of its own, because each receiver frees what it gets.
    for (const auto& [window, wanted] : registrations)
        if (wanted == name)
            postBlock(window, WM_ALERT_EVENT, 0, GlobalBlock::copyOf(event).release());
}

Bytes describeTrap(AlertStatus status, const tagNETADDR& device) {
    // The size covers the header and the enterprise identifier behind it, counted as one 16-bit
    // word more than it has parts: 7 parts add 16 bytes.
    const auto size =
        static_cast<uint16_t>(sizeof(tagXLTRTRAPHDR) + (makersEnterprise.size() + 1) * sizeof(uint16_t));
    // The last item is a time in hundredths of a second, the unit of SNMP time stamps.
    tagXLTRTRAPHDR header{size, device, enterpriseSpecificTrap, specificOfStatus[status],
                          static_cast<uint32_t>(now() / 10ms)};
    header.community = defaultCommunity(DefaultCommunity::Read);
    ByteWriter writer;
    writeShortOid(writer.record(header), makersEnterprise);
    return writer.take();
}

HGLOBAL buildTrap(HWND replyWindow, AlertStatus status, const tagNETADDR& device,
                  std::initializer_list<TrapValue> values) {
    // The event goes out before the trap is built, so windows hear of the change even if the
    // result is 0. A flagged device raises no event.
    if (status != AlertFlagged)
        raiseEvent(status == AlertUp ? deviceUpEvent : deviceDownEvent, device);

    TemplateBuilder form(Operation::Trap, 0);
    ByteWriter fields;
    for (const TrapValue& value : values) {
        // The position is taken before the value is appended, so it is the offset where that value
        // will start: 0 for the first, and the first one's length for the second.
        form.object(EntryKind::Scalar, joinOid(makersEnterprise, {trapObjectsBranch, value.object}),
                    value.type, fields.position(), value.field.size());
        fields.bytes(value.field);
    }
    const auto receiver = tagNETADDR::parse(IniFile(coreIni).text("ALERTHUB", "TrapReceiver", "127.0.0.1"));
    GlobalBlock own = GlobalBlock::copyOf(form.bytes());
    GlobalBlock description = GlobalBlock::copyOf(describeTrap(status, device));
    // On this early return the GlobalBlocks free what they hold.
    if (!receiver || !own || !description)
        return 0;
    const tagHPD header{.marker = recordFormMarker,
                        .replyWindow = replyWindow,
                        .ownTemplate = own.handle(),
                        .valueBlock = description.handle(),
                        .dataSize = static_cast<uint16_t>(fields.position()),
                        .target = *receiver};
    GlobalBlock trap = GlobalBlock::copyOf(
        ByteWriter().record(header).seek(recordFormDataOffset).bytes(fields.data()).data());
    // The trap becomes the owner of both blocks. Without release they would be freed at the end of
    // this function while the header still names their handles.
    attachBlock(trap.handle(), own.release());
    attachBlock(trap.handle(), description.release());
    return trap.release();
}

}

HGLOBAL hBuildDeviceStatusTrap(HWND replyWindow, AlertStatus status, const tagNETADDR& device,
                               const tagXLTROID& sysObjectId) {
    return buildTrap(replyWindow, status, device,
                     {{DeviceAddress, FieldType::Address, bytesOf(device)},
                      {DeviceObjectId, FieldType::ShortOid, bytesOf(sysObjectId)}});
}

HGLOBAL hBuildStatusAlert(HWND replyWindow, AlertStatus status, const tagNETADDR& representative,
                          const tagNETADDR& dispatch, const tagNETADDR& device) {
    return buildTrap(replyWindow, status, device,
                     {{DeviceAddress, FieldType::Address, bytesOf(device)},
                      {RepresentativeAddress, FieldType::Address, bytesOf(representative)},
                      {DispatchAddress, FieldType::Address, bytesOf(dispatch)}});
}

void vRegisterTrapEvent(HWND window, std::string_view name) {
    // The registrations form a set, so registering the same name twice still brings one message
    // per event, and one unregister ends it.
    desktopState<Registrations>().emplace(window, name);
}

void vUnregisterTrapEvent(HWND window, std::string_view name) {
    desktopState<Registrations>().erase({window, std::string(name)});
}

int iGetTrapEventNames(ByteView event, std::vector<std::string>& names) {
    names.clear();
    // Starts behind the address, at the names, and reads terminated texts to the end of the block.
    // The names of an earlier call are cleared first.
    for (ByteReader reader(event, sizeof(tagNETADDR)); reader.remaining() > 0;)
        names.push_back(reader.terminatedText());
    return static_cast<int>(names.size());
}

tagNETADDR vGetTrapEventData(ByteView event) {
    return ByteReader(event).record<tagNETADDR>();
}

}
