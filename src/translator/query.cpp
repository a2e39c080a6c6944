// Asking a device and waiting for the answer.
#include "translator/query.h"

#include "services/core/nmcore.h"
#include "translator/translator.h"

namespace norvessa::inline translator {
namespace {

/// Ends the walk of an agent whose table never does.
constexpr size_t mostRows = 100000;

}

SnmpQuery::SnmpQuery()
    : started_(iXltrStart({"QueryXltr"}) == 0),
      window_(createWindow({"SnmpQuery", "",
                            [this](const MSG& msg) {
                                if (const auto header = msg.message == WM_XLTR_RESPONSE
                                                            ? readBlock<tagHPD>(lowWord(msg.lParam))
                                                            : std::nullopt)
                                    replies_[header->requestId] = GlobalBlock(lowWord(msg.lParam));
                                return 0;
                            },
                            0, true})) {}

SnmpQuery::~SnmpQuery() {
    if (started_)
        iXltrStop();
    destroyWindow(window_);
}

HpdTarget SnmpQuery::targetOf(const tagDEVACCESS& device) const {
    return {device.address, device.community.str(), device.timeoutSeconds, window_, uiNmNextTag()};
}

QueryResult SnmpQuery::ask(GlobalBlock& request, bool walking) {
    if (!request)
        return {XltrResult::NoTemplate};
    const uint16_t id = readBlock<tagHPD>(request.handle())->requestId;
    if (!submitRequest(std::move(request)))
        return {XltrResult::SendFailed};
    if (!pumpUntil([&] { return replies_.contains(id); }))
        return {XltrResult::TimedOut};
    request = std::move(replies_.extract(id).mapped());
    QueryResult answer{readBlock<tagHPD>(request.handle())->result};
    // A walk's block holds the rows read before it ended, whatever ended it.
    if (answer.ok() || walking)
        answer.rows = decodeRows(request.handle()).value_or(std::vector<Row>());
    return answer;
}

QueryResult SnmpQuery::get(const tagDEVACCESS& device, const std::vector<std::string>& names,
                           const tagCOMPLOCATOR& instance) {
    GlobalBlock request = buildRequest(names, RequestGet, targetOf(device), instance);
    const QueryResult first = ask(request);
    return first.result == XltrResult::TimedOut && request ? ask(request) : first;
}

QueryResult SnmpQuery::walk(const tagDEVACCESS& device, const std::vector<std::string>& names) {
    GlobalBlock request = buildRequest(names, RequestTable, targetOf(device));
    QueryResult all{XltrResult::MoreRows};
    while (all.result == XltrResult::MoreRows && all.rows.size() < mostRows) {
        QueryResult part = ask(request, true); // The block's index fields say where to go on.
        all.result = part.result == XltrResult::NoSuchName ? XltrResult::Success : part.result;
        std::ranges::move(part.rows, std::back_inserter(all.rows));
    }
    return all;
}

}
