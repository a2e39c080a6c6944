// Preparing BINDSCAN's input and starting it.
#include "companions/scandesk/job.h"

#include "discovery/scankit/section.h"
#include "platform/files.h"
#include "platform/text.h"
#include "services/launch/command_template.h"
#include "services/netware/netware.h"
#include "shared/discovery_results.h"

#include <fmt/format.h>

namespace norvessa::companions {
namespace {

using namespace scankit;

constexpr std::string_view shippedInputFile = "ipxscan.ini";

std::string statusText(StringId id) {
    return std::string(loadString(id));
}

std::string inputFile() {
    char name[longestPath + 1] = {};
    UIGETFROMINIFILESTR(SectionXltrInterface, KeyDefaultInputFile, name, sizeof name);
    const std::string_view chosen = *name ? name : shippedInputFile;
    return inHomeIfBare(chosen);
}

/// What BINDSCAN will call a file server.
std::string serverDeviceType() {
    const IniFile settings(loadString(FileDiscoverIni));
    const auto fields = splitWords(settings.text(loadString(SectionObjectTypes), "OT_FILE_SERVER"), " ,\t");
    return fields.size() > 1 ? fields[1] : "";
}

bool listsNothing(int16_t (*reader)(const char*, uint16_t*, HGLOBAL*), const std::string& file) {
    uint16_t count = 0;
    HGLOBAL list = 0;
    reader(file.c_str(), &count, &list);
    globalFree(list);
    return count == 0;
}

std::string whyNoServer(bool needsDefault) {
    const auto network = netware::Description::load();
    if (!network.complaint.empty())
        return network.complaint;
    if (network.servers.empty())
        return fmt::format("There is no NetWare server: {} is missing from the home, or describes none.",
                           netware::descriptionFile);
    if (needsDefault && netware::Bindery(network).defaultConnection() == 0)
        return "There is no NetWare server to ask: the input file lists none, and no default server is up.";
    return "";
}

}

DiscoveryJob::~DiscoveryJob() {
    if (serverRunning())
        postMessage(window_, WM_CLOSE);
    removeFile(copyPath_);
}

bool DiscoveryJob::serverRunning() const {
    return UIISAPPRUNNING(instance_, task_, window_);
}

std::string DiscoveryJob::start() {
    const std::string problem = prepareInput();
    return problem.empty() ? spawn() : problem;
}

std::string DiscoveryJob::prepareInput() {
    const std::string input = inputFile();
    const auto content = readFile(input);
    if (!content)
        return fmt::format("The input file {} cannot be read.", input);
    serverDeviceType_ = serverDeviceType();
    collectServers_ = listsNothing(IGETALLIPXSERVERSFROMINPUTFILE, input);
    collectSegments_ = listsNothing(IGETALLSEGMENTSFROMINPUTFILE, input);
    if (const std::string why = whyNoServer(collectServers_); !why.empty())
        return why;

    char name[longestPath + 1], path[longestPath + 1];
    if (!BGETTEMPFILE(name, sizeof name, path, sizeof path) || !replaceFile(path, *content))
        return statusText(StatusNoTempFile);
    copyName_ = name;
    copyPath_ = path;
    return "";
}

std::string DiscoveryJob::spawn() {
    char pattern[longestCommandLine + 1], line[longestCommandLine + 1];
    if (!UIGETCOMMANDLINEFROMINIENTRY(loadString(KeyIpxCommand).data(), pattern, sizeof pattern))
        return statusText(StatusNoCommandLine);
    if (!UIFORMATCOMMANDLINE(pattern, line, sizeof line, nullptr, nullptr, nullptr, 0, copyName_.c_str(),
                             client_, ++runs_, 0, 0))
        return statusText(StatusFormatFailed);
    return UISPAWNAPPLICATION(line, SW_HIDE, &instance_, &task_, &window_) ? ""
                                                                           : statusText(StatusSpawnFailed);
}

void DiscoveryJob::note(const tagDISCDEVICE& record) {
    if (collectSegments_ && record.deviceType.view() == segmentDeviceType)
        segments_.push_back(record.address);
    else if (collectServers_ && !record.name.empty() && record.deviceType.view() == serverDeviceType_)
        servers_.push_back(record.name.str());
}

std::string DiscoveryJob::startSecondRun() {
    const GlobalBlock servers = blockOfNames(servers_);
    const GlobalBlock segments = blockOf<tagNETADDR>(segments_);
    const bool written =
        IUPDATEINPUTFILESERVERS(copyPath_.c_str(), servers_.size(), servers.handle(), ListAppend) == ListOk &&
        IUPDATEINPUTFILESEGMENTS(copyPath_.c_str(), segments_.size(), segments.handle(), ListAppend) ==
            ListOk;
    collectServers_ = collectSegments_ = false;
    servers_.clear();
    segments_.clear();
    return written ? spawn() : statusText(StatusUpdateIniFailed);
}

}
