// Telling the configuration programs about requests that failed.
#include "bootcfg/server/reports.h"

namespace norvessa::bootcfg {

void FailureReports::VREPORTBOOTERROR(const MacAddress& hardware, uint8_t type, Ipv4 address, Ipv4 gateway,
                                      std::string_view message, const VendorArea& vendorArea) {
    post(hardware, address, message, [&](tagDESCREQ& report) {
        report.kind = FailedBootp;
        report.hardwareType = type;
        report.gateway = tagNETADDR::fromIp(gateway).network;
        report.vendorArea = vendorArea;
    });
}

void FailureReports::VREPORTTFTPERROR(const MacAddress& hardware, std::string_view fileName,
                                      std::string_view message, Ipv4 address) {
    post(hardware, address, message, [&](tagDESCREQ& report) {
        report.kind = FailedTftp;
        // The block still holds the previous report, so a type left by a BOOTP failure is
        // overwritten here.
        report.hardwareType = 0;
        report.fileName = fileName;
    });
}

void FailureReports::post(const MacAddress& hardware, Ipv4 address, std::string_view message,
                          const std::function<void(tagDESCREQ&)>& fillRest) {
    constexpr Millis timeToAcknowledge = 5s;
    const Locked block = hDescReqBuf.lock();
    tagDESCREQ* const report = block.as<tagDESCREQ>();
    if (!report || server_.registeredApps() == 0)
        return;
    // The previous report may be replaced once it is free or as many programs have acknowledged it
    // as are registered: with three registered, at a count of 3. After five seconds it is replaced
    // even if unread.
    waitUntil(
        [&] {
            return report->acknowledged == tagDESCREQ::isFree ||
                   report->acknowledged >= server_.registeredApps() || server_.stopping();
        },
        timeToAcknowledge);
    // The wait also ends on shutdown, and then nothing more is posted.
    if (server_.stopping())
        return;
    report->acknowledged = 0;
    report->hardwareAddress = hardware;
    report->address = tagNETADDR::fromIp(address).network;
    report->message = message;
    fillRest(*report);
    // Posting does not wait for the receivers, which get only the handle, so the report must be
    // complete by now and the block must outlive this call.
    postMessage(HWND_BROADCAST, WM_NMS_CONFIG_REQUEST, 0, block.handle());
}

}
