// The POLL window.
#include "polling/statmon/poller.h"

#include "platform/boxes.h"
#include "polling/statmon/statmon.h"
#include "services/alerthub/alerthub.h"
#include "services/devdb/unitrecs.h"
#include "shared/messages.h"

#include <fmt/format.h>

namespace norvessa::polling {
namespace {

constexpr uint16_t schedulerTimer = 16;

}

Poller::Poller(Context& context)
    : context_(context),
      devices_(context, [this](uint8_t index) { return watcher_.representativeOf(index); }),
      watcher_(context, devices_), registrar_(context, watcher_) {}

Poller::~Poller() {
    destroyWindow(context_.pollWindow);
    destroyWindow(context_.pingWindow);
}

bool Poller::start() {
    context_.pollWindow = createWindow(
        {std::string(pollWindowClass), "POLL", std::bind_front(&Poller::LPOLLPROCESSPROC, this)});
    context_.pingWindow =
        createWindow({"PINGClass", "PING", std::bind_front(&PingWindow::LPINGPROCESSPROC, &ping_)});
    if (context_.pollWindow == 0 || context_.pingWindow == 0) {
        messageBox(0, context_.pollWindow == 0 ? "Cannot Open POLL Window" : "Cannot Open PING Window", "",
                   BoxIcon::Error);
        return false;
    }
    return setTimer(context_.pollWindow, schedulerTimer, tickPeriod, [this] { VPTIMERPROCESS(); }) != 0;
}

void Poller::applyLists(std::span<const tagREPNMMREC> nmms, std::span<const tagPOLLLISTREC> devices) {
    registrar_.apply(nmms);
    for (const tagPOLLLISTREC& row : devices) {
        const tagPOLLREQ request{row.address, row.intervalSeconds, row.method};
        context_.trace(fmt::format("+++ Statmon:{}, intv={:04x}, Method={:04x}\n", row.address.text(),
                                   +row.intervalSeconds, +row.method));
        if (!row.polling) {
            devices_.UpdateOVPollTable(DevicePoller::Remove, request);
        } else if (devices_.registered()) {
            devices_.UpdateOVPollTable(DevicePoller::Refresh, request);
            devices_.UpdateOVPollTable(DevicePoller::Add, request, registrar_.descriptorOf(row.repNmm));
        } else {
            devices_.RegisterInOVPollTable({&request, 1});
        }
    }
    for (size_t row = 0; row < devices.size(); ++row)
        devices_.SendOVPollRequest();
}

void Poller::VPTIMERPROCESS() {
    context_.sendHeldTraps();
    devices_.tick();
    registrar_.tick();
    watcher_.tick();
}

void Poller::onAnswer(GlobalBlock block) {
    const Locked locked = block.lock();
    ByteReader reader(locked.bytes());
    const auto header = reader.record<tagHPD>();
    reader.seek(header.dataOffset());
    const ByteView data = reader.rest();
    if (context_.settings.trace)
        context_.trace(fmt::format(" Response from:{0}, ActionID={1}(0x{1:x}), RC={2},\n",
                                   header.target.text(), +header.service, static_cast<int>(header.result)));

    if (header.isRecordForm()) { // Only traps are; this one was refused.
        if (header.result == XltrResult::TableFull || header.result == XltrResult::Busy)
            context_.holdTrap(std::move(block));
    } else if (const TopologyFormat* const format = findTopologyFormat(header.service)) {
        // Registrations, NMM polls and sweeps: the id's space says which (request_ids.h).
        const TopologyAnswer answer{header, format->media,
                                    convertTopology(*format, header, data, context_.trace)};
        NmmRegistrar::isRegistration(header) && !watcher_.sentBySweep(header)
            ? registrar_.onRegistration(answer)
            : watcher_.onAnswer(answer);
    } else if (header.service == ServiceStatus && NmmRegistrar::isFirstContact(header)) {
        registrar_.onFirstContact(header, data);
    } else if (header.service == ServiceStatus || header.service == ServiceEcho) {
        devices_.onAnswer(header, data);
    }
}

void Poller::onDeviceDeleted(DEVRECID record) {
    context_.trace("\r\n POLLER -- Received Del Dev \r\n");
    tagPOLLREQ request;
    {
        const DevDb db(DevDb::Read);
        if (!db.ok())
            return;
        context_.trace("\r\n Locked DEvDB \r\n");
        vGetDevAttr(db, record, DA_NETADDR, request.address);
    }
    devices_.UpdateOVPollTable(DevicePoller::Remove, request);
    devices_.SendOVPollRequest();
    context_.trace("\r\n Made call to update poll table \r\n");
}

bool Poller::isUp(const tagNETADDR& address) const {
    const bool up = devices_.isUp(address) || watcher_.isUp(address);
    context_.trace(fmt::format("+++ Poller: device {}, {}\n", address.text(), up ? "up" : "not up"));
    return up;
}

LRESULT Poller::LPOLLPROCESSPROC(const MSG& msg) {
    switch (msg.message) {
    case WM_XLTR_RESPONSE: onAnswer(GlobalBlock(lowWord(msg.lParam))); break;
    case WM_XLTR_TRAP_SENT: vFreeTrapRequest(lowWord(msg.lParam)); break;
    case WM_POLL_IS_DEVICE_UP: return msg.lParam != 0 && isUp(*fromLParam<const tagNETADDR>(msg.lParam));
    case StepPoll: devices_.SendOVPollRequest(); break;
    case StepNmmCycle: registrar_.cycle(); break;
    case StepNmmPoll: watcher_.SendNMMPollRequest(msg.wParam); break;
    case StepNoAnswerCheck: watcher_.checkNoAnswer(msg.wParam); break;
    case StepSweep: watcher_.chooseSweep(); break;
    default:
        if (msg.message == WM_QNDX_DELETEDEVICE)
            onDeviceDeleted(static_cast<DEVRECID>(msg.lParam));
        return defWindowProc(msg);
    }
    return 0;
}

}
