// One run over the hubs.
#include "discovery/nodescan/scan.h"

#include "discovery/nodescan/nodescan.h"
#include "platform/boxes.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "services/core/nmcore.h"
#include "services/devdb/device_access.h"
#include "services/devdb/unitrecs.h"
#include "services/reqpack/reqpack.h"
#include "translator/translator.h"
#include "ui/application.h"
#include "ui/controls.h"

#include <fmt/format.h>

namespace norvessa::discovery {
namespace {

enum TimerId : uint16_t { DecompositionTimer = 100, NodetapTimer };
constexpr int mostDecompositionTicks = 180;
constexpr Millis longestWaitForNodetap = 3min;
constexpr std::string_view logFile = "stnprobe.log";

bool runsUnderOpenView() {
    const std::string path = IniFile(winIni).text("NorvessaForOpenView", "Path");
    return !path.empty() && fileExists(path + "\\bin\\hostrun.exe");
}

}

bool NodeScan::fail(std::string_view text, std::string_view caption) {
    failed_ = true;
    messageBox(window_, std::string(text), std::string(caption), BoxIcon::Error);
    say(Shown, text.substr(0, text.find('\n')));
    if (!ui::hasDisplay()) // Nobody is there to close the window.
        postMessage(window_, WM_CLOSE);
    return false;
}

/// The run goes on with the next hub, and fails.
void NodeScan::warn(std::string_view text) {
    failed_ = true;
    say(Shown | Logged, text);
    printError(fmt::format("nodescan: {}{}\n",
                           current_ < hubs_.size() ? hubs_[current_].address.text() + ": " : "", text));
}

void NodeScan::say(int outputs, std::string_view text) {
    const std::string hub = current_ < hubs_.size() ? hubs_[current_].address.text() + " " : "";
    const std::string line = fmt::format("{} {}{}", formatTime("%H:%M:%S"), hub, text);
    if (outputs & Shown)
        ui::setItemText(window_, nodescanStatusLine, line);
    if (outputs & Logged && options_.log && !appendFile(logFile, line + "\r\n") &&
        !std::exchange(logRefused_, true)) {
        failed_ = true;
        printError(fmt::format("nodescan: could not write {}\n", logFile));
    }
}

bool NodeScan::readHubList() {
    const DevDb db(DevDb::Read);
    tagNETADDR key;
    for (bool more = db.ok() && bFirstDevKey(db, key), first = true; more;
         more = bNextDevKey(db, key), first = false)
        if (std::string deviceClass; vGetDevAttr(db, lGetDevRecByNetAddr(db, key), DA_CLASS, deviceClass) &&
                                     (deviceClass == "BOX" || (deviceClass == "UNKNOWN" && !first)))
            hubs_.push_back({key});
    return !hubs_.empty();
}

bool NodeScan::start() {
    if (iXltrStart({fmt::format("NSCNXLTR{}", currentTask()), window_}) != 0)
        return fail("Failed to build HPD & send to XLTR [STNPROBE-004]", "NODESCAN");
    if (!readHubList())
        return fail("Can not find Device from Norvessa DataBase,\nPlease run IP Discovery First.",
                    nodescanTitle);
    if (!bDecomposeMap_ || !byCheckDecompStatus_)
        return fail("Can not load STATNDB.DLL", "NODESCAN");
    if (options_.log)
        removeFile(logFile);
    askCurrentHub();
    return !failed_;
}

void NodeScan::askCurrentHub() {
    const tagDEVACCESS hub = deviceAccessOf(hubs_[current_].address);
    hubBlock_ = GlobalBlock::copyOf(bytesOf(hub));
    const HpdTarget target{hub.address, hub.community.str(), hub.timeoutSeconds, window_,
                           static_cast<uint16_t>(current_)};
    if (lAttachMibDb() <= 0)
        fail("Failed to open MIB DB [STNPROBE-002]", "NODESCAN");
    else if (!findMibObject("sysObjectID"))
        fail("Failed to get MIBData [STNPROBE-003]", "NODESCAN");
    else if (!hubBlock_ || !submitRequest(buildRequest({"sysObjectID"}, RequestGet, target)))
        fail("Failed to build HPD & send to XLTR [STNPROBE-004]", "NODESCAN");
    else if (timeouts_ == 0)
        say(Shown, "discovering...");
}

void NodeScan::nextHub() {
    hubBlock_ = GlobalBlock();
    nodeData_ = GlobalBlock();
    do
        ++current_;
    while (current_ < hubs_.size() && hubs_[current_].done);
    current_ < hubs_.size() ? askCurrentHub() : finish();
}

bool NodeScan::startNodetap(const Oid& sysObjectId) {
    tagDEVKIND kind;
    std::string_view problem = "spawn NTS Fail";
    const ServerRequest request{WM_SPAWNNTS, static_cast<uint16_t>(current_), window_,
                                *readBlock<tagDEVACCESS>(hubBlock_.handle())};
    if (!bNmOidToDevKind(sysObjectId, kind)) {
        problem = "Invalid objectID";
    } else if (kind.kind != MediaEthernet && kind.kind != MediaTokenRing) {
        problem = "Media is not ET/TR";
    } else if (started(nodetap_ = startServer("NODETAP.EXE", request, Show::Normal, "-lS"))) {
        say(Shown, "wait for data from network...");
        return OURSETTIMER(window_, NodetapTimer, longestWaitForNodetap);
    }
    say(Shown | Logged, problem);
    return false;
}

void NodeScan::onObjectId(GlobalBlock reply) {
    const auto header = readBlock<tagHPD>(reply.handle());
    if (!header || !hubBlock_)
        return;
    timeouts_ = header->result == XltrResult::TimedOut ? timeouts_ + 1 : 0;
    if (timeouts_ > 0)
        say(Shown | Logged, fmt::format("TimeOut {}", timeouts_));
    SnmpValue value;
    if (header->result != XltrResult::Success || iDecodeHpdVarbind(reply.handle(), value) != 0 ||
        !startNodetap(value.oid))
        nextHub();
}

void NodeScan::onNodeData(const ServerReply& reply) {
    GlobalBlock data(reply.status);
    const bool awaited = nodetap_ != 0 && windowTask(reply.server) == nodetap_;
    closeServer(reply);
    if (!awaited)
        return;
    nodetap_ = 0;
    OURKILLTIMER(window_, NodetapTimer);
    for (const NodeRecord& station : unpackNodeData(data.handle()))
        for (size_t later = current_ + 1; later < hubs_.size(); ++later)
            hubs_[later].done =
                hubs_[later].done || std::ranges::count(station.keys, hubs_[later].address) > 0;
    const bool cutShort = data && isNodeDataCutShort(data.handle());
    const size_t stations = data ? unpackNodeData(data.handle()).size() : 0;
    if (cutShort && stations == 0)
        warn("The station tables of the hub could not be read");
    else if (cutShort) // The stations read before the break are still stored.
        warn(fmt::format("The station tables of the hub were cut short after {} stations", stations));
    if (!data || (cutShort && stations == 0)) {
        say(Logged, "no valid data from NTS, Skip NodDecom");
        return nextHub();
    }
    if (bDecomposeMap_(hubBlock_.handle(), data.handle()) != 1) {
        warn("NodDecom Fail: the stations could not be stored");
        return nextHub();
    }
    nodeData_ = std::move(data);
    say(Shown, "wait for decomposing data...");
    ticks_ = 0;
    OURSETTIMER(window_, DecompositionTimer, 1s);
}

void NodeScan::giveUpOnNodetap() {
    OURKILLTIMER(window_, NodetapTimer);
    for (const HWND window : enumWindows())
        if (windowTask(window) == nodetap_)
            postMessage(window, WM_CLOSE);
    nodetap_ = 0;
    warn("no valid data from NTS, Skip NodDecom: NODETAP gave no answer within 3 minutes");
    nextHub();
}

void NodeScan::checkDecomposition() {
    const bool finished =
        byCheckDecompStatus_(*readBlock<tagDEVACCESS>(hubBlock_.handle())) >= decompositionFinished;
    if (!finished && ++ticks_ < mostDecompositionTicks)
        return;
    OURKILLTIMER(window_, DecompositionTimer);
    say(Logged, finished ? "segment discovered" : "wait Decom for 3min, start next NTS");
    nextHub();
}

void NodeScan::onTimer(uint16_t id) {
    id == NodetapTimer ? giveUpOnNodetap() : checkDecomposition();
}

void NodeScan::finish() {
    say(Shown | Logged, "Node Discovery Done [STNPROBE-006]");
    const std::string caption(nodescanTitle);
    if (options_.offerWhoscan && !runsUnderOpenView() &&
        messageBox(window_, "Node Discovery Done, Do you want to discover User Name Now? [STNPROBE-007]",
                   caption, BoxIcon::Question, BoxButtons::YesNo) == BoxAnswer::Yes &&
        !started(whoscan_ = winExec("whoscan.exe", Show::Minimized))) {
        failed_ = true;
        messageBox(window_, "Can not spawn whoscan.exe [STNPROBE-008]", caption, BoxIcon::Error);
    }
    destroyWindow(window_);
}

}
