// Marquell's list of failed requests, and its side of the configuration dialog.
#include "companions/marquell/marquell.h"

#include "bootcfg/agentset/agentset.h"
#include "companions/marquell/marquell_view.h"
#include "platform/boxes.h"
#include "platform/memory.h"
#include "platform/text.h"
#include "services/core/own_address.h"
#include "shared/config_request.h"
#include "shared/messages.h"
#include "ui/controls.h"

#include <fmt/format.h>

namespace norvessa::marquell {
namespace {

using namespace bootcfg;

constexpr size_t mostRequests = 500;

/// A device that asked in vain: by its hardware address where that is known, else by its IP address.
struct Requester {
    MacAddress mac{};
    tagNETADDR address;

    bool operator==(const Requester&) const = default;
    std::string text() const { return address.family == FamilyNone ? toHex(mac) : address.text(); }
};

Requester requesterOf(const tagDESCREQ& report) {
    return report.hardwareAddress == MacAddress{} ? Requester{{}, tagNETADDR::fromBytes(report.address)}
                                                  : Requester{report.hardwareAddress};
}

std::string describe(const tagDESCREQ& report) {
    return escapeForLog(report.kind == FailedTftp
                            ? fmt::format("TFTP: {} ({})", report.message.view(), report.fileName.view())
                            : fmt::format("BOOTP: {}", report.message.view()));
}

class Marquell {
public:
    int run(Show show) {
        window_ = createWindow({"Marquell", "Marquell", [this](const MSG& msg) { return handle(msg); }});
        attachView(window_);
        showRequests();
        showWindow(window_, show);
        const tagNETADDR station = tagNETADDR::fromIp(get_ip_address());
        VSETSTATIONNETADDRESS(&station);
        REGISTERCONFIGDEVICE(window_);
        for (MSG msg; getMessage(msg);)
            if (!AGENTSETFILTERDLLMSG(&msg))
                dispatchMessage(msg);
        UNREGISTERCONFIGDEVICE(window_);
        return 0;
    }

private:
    struct Request {
        Requester device;
        std::string reason;
    };

    LRESULT handle(const MSG& msg) {
        if (msg.message == WM_NMS_CONFIG_REQUEST)
            takeReport(lowWord(msg.lParam));
        else if (msg.message == WM_DEVICE_RECORD)
            store(fromLParam<tagDEVSETUP>(msg.lParam));
        else if (msg.message == wm_Device_Configured)
            showOutcome();
        else if (msg.message == WM_COMMAND)
            command(msg.wParam, msg.lParam);
        else if (msg.message == WM_QNDX_SYSTEM_SHUTDOWN || (msg.message == WM_ENDSESSION && msg.wParam))
            destroyWindow(window_);
        else if (msg.message == WM_DESTROY)
            postQuitMessage();
        return defWindowProc(msg);
    }

    void command(uint16_t control, LPARAM notification) {
        const int selected = ui::listSelection(window_, RequestList);
        ui::enableItem(window_, ConfigureButton, selected >= 0);
        if (control == ui::IDCANCEL)
            destroyWindow(window_);
        else if (control == NewDeviceButton)
            openDialog(nullptr);
        else if (selected >= 0 && (control == ConfigureButton || notification == ui::DoubleClicked))
            configure(requests_.at(selected).device);
    }

    void configure(const Requester& device) {
        tagDEVSETUP record;
        record.mac[0] = device.mac;
        record.ip[0] = device.address;
        openDialog(&record);
    }

    void openDialog(const tagDEVSETUP* record) {
        CREATEMODULEVERSIONMAP(); // Images may have been added since the last time.
        if (SPAWNCONFIGDEVICE(window_, record))
            ui::setItemText(window_, StatusLine, "");
    }

    /// A device keeps asking, so it gets one line, with its latest reason.
    void takeReport(HGLOBAL handle) {
        const Locked block(handle);
        tagDESCREQ* const report = block.as<tagDESCREQ>();
        if (!report)
            return;
        const Request request{requesterOf(*report), describe(*report)};
        ++report->acknowledged;
        const auto selected = selectedDevice();
        if (const auto known = std::ranges::find(requests_, request.device, &Request::device);
            known != requests_.end())
            *known = request;
        else
            requests_.push_back(request);
        if (requests_.size() > mostRequests)
            requests_.erase(requests_.begin());
        showRequests(selected);
    }

    void store(tagDEVSETUP* posted) {
        const tagDEVSETUP record = *posted;
        std::free(posted);
        if (!SAVEDEVICERECORD(&record)) {
            ui::setItemText(window_, StatusLine, toHex(record.mac[0]) + " could not be stored.");
            messageBox(window_, "The device database could not be changed.", "Marquell", BoxIcon::Error);
            return;
        }
        ui::setItemText(window_, StatusLine, toHex(record.mac[0]) + " is configured.");
        std::erase_if(requests_, [&](const Request& request) {
            return request.device == Requester{record.mac[0]} ||
                   request.device == Requester{{}, record.ip[0]};
        });
        showRequests();
    }

    /// A new device brings no record back, and the boot server is not restarted for it.
    void showOutcome() {
        if (ui::itemText(window_, StatusLine).empty())
            ui::setItemText(window_, StatusLine,
                            "The boot server will know the new device from its next start.");
    }

    std::optional<Requester> selectedDevice() const {
        const int index = ui::listSelection(window_, RequestList);
        return index < 0 ? std::nullopt : std::optional(requests_.at(index).device);
    }

    void showRequests(const std::optional<Requester>& selected = std::nullopt) {
        std::vector<std::string> lines;
        int selection = 0;
        for (const Request& request : requests_) {
            selection = request.device == selected ? lines.size() : selection;
            lines.push_back(request.device.text() + "   " + request.reason);
        }
        if (lines == ui::listItems(window_, RequestList) && !lines.empty())
            return;
        ui::setListItems(window_, RequestList, lines);
        ui::selectListItem(window_, RequestList, selection);
        ui::enableItem(window_, ConfigureButton, !lines.empty());
    }

    HWND window_ = 0;
    std::vector<Request> requests_;
};

}

Program marquellProgram() {
    return {"marquell", [](const Launch& launch) { return Marquell().run(launch.show); },
            "usage: marquell\n"
            "Lists the requests that netbootd could not serve, and configures devices for network boot.\n",
            false, noSwitches};
}

}
