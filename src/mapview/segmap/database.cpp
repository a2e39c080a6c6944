// A map and the databases.
#include "mapview/segmap/database.h"

#include "mapview/model/texts.h"
#include "platform/text.h"
#include "services/core/nmcore.h"
#include "services/devdb/agntbook.h"
#include "services/devdb/unitrecs.h"

namespace norvessa::mapview {
namespace {

void vLookUpName(HDEVDB book, std::string& name, const tagNETADDR& address, ObjectKind kind) {
    if (address.empty())
        return;
    if (kind == KindFlatNetwork || kind == KindSegment)
        bGetSegmentName(book, name, address, kind);
    else
        bGetNodeName(book, address, name);
}

void rename(auto& objects, const tagNETADDR& address, const std::string& name) {
    for (MapObject& object : objects)
        if (object.address == address)
            object.name = name;
}

}

std::string flatNetworkName(const tagNETADDR& key) {
    std::string name = key.text();
    vLookUpName(DevDb(), name, key, KindFlatNetwork);
    return name;
}

void vLoadModelNames(MapModel& model) {
    const DevDb book;
    for (tagSEGMENTREC& segment : model.segments)
        vLookUpName(book, segment.name, segment.address, KindSegment);
    for (tagBRIDGEREC& bridge : model.bridges) {
        vLookUpName(book, bridge.name, bridge.address, KindBridge);
        for (tagPORTREC& port : bridge.ports) {
            vLookUpName(book, port.name, port.link.attached, KindBox);
            port.name = toUpper(port.name);
        }
    }
    for (tagSWITCHREC& object : model.switches)
        vLookUpName(book, object.name, object.address, KindSwitch);
}

void onDatabaseChange(MapFrame& frame, ObjectKind kind, DESCRECID record) {
    const DevDb book;
    tagNETADDR address;
    std::string name;
    if (!bGetDescField(book, record, DA_NETADDR, address) || !bGetDescField(book, record, DA_NAME, name) ||
        address.empty())
        return;
    if (kind == KindFlatNetwork && address == frame.key) {
        frame.title = name.empty() ? address.text() : name;
        setWindowTitle(frame.window, captionFor(frame.title));
        bGetDescField(book, record, DA_RDCOMMUNITY, frame.community);
    } else if (kind == KindSegment) {
        rename(frame.model.segments, address, name);
    } else if (kind == KindBridge) {
        rename(frame.model.bridges, address, name);
    } else if (kind == KindSwitch) {
        rename(frame.model.switches, address, name);
    }
    refresh(frame);
}

void vRegisterBridgePolling(const MapFrame& frame, DbChange change) {
    if (frame.model.bridges.empty())
        return;
    DevDb db(DevDb::Update);
    std::vector<tagPOLLREQ> requests;
    for (const tagBRIDGEREC& bridge : frame.model.bridges)
        if (!bridge.address.empty())
            requests.push_back({bridge.address, vGetPollInterval(db, bridge.address), PollBySnmp});
    if (!db.ok() || !bPutPollRequests(db, frame.window, change, requests) || !db.commit())
        printError("segmap: the poll list could not be changed: " + devDbErrorText() + "\n");
}

std::vector<tagNETADDR> switchesNear(const tagNETADDR& key) {
    const DevDb db;
    std::vector<tagNETADDR> switches;
    tagNETADDR address;
    for (bool first = true; const DEVRECID record = lNextDevRec(db, address, first); first = false)
        if (std::string type;
            vGetDevAttr(db, record, DA_CLASS, type) && type == "SWITCH" && bNmSameNet(key, address))
            switches.push_back(address);
    return switches;
}

}
