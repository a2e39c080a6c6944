// The PING window.
#include "polling/statmon/ping_window.h"

#include "platform/windows.h"
#include "translator/translator.h"

namespace norvessa::polling {
namespace {

constexpr size_t mostTransactions = 10;

}

XltrResult PingWindow::echo(const tagHPD& header) {
    if (header.service != ServiceEcho)
        return XltrResult::UnknownService;
    if (std::ranges::find(transactions_, header.target) != transactions_.end())
        return XltrResult::Duplicate;
    if (transactions_.size() == mostTransactions)
        return XltrResult::TableFull;
    transactions_.push_back(header.target);
    const bool answered = iXltrEcho(header.target) == 0;
    std::erase(transactions_, header.target);
    return answered ? XltrResult::Success : XltrResult::TimedOut;
}

LRESULT PingWindow::LPINGPROCESSPROC(const MSG& msg) {
    if (msg.message != WM_PING_REQUEST)
        return defWindowProc(msg);
    GlobalBlock block(lowWord(msg.lParam));
    if (auto header = readBlock<tagHPD>(block.handle())) {
        header->result = echo(*header);
        ByteWriter(block.lock().bytes()).record(*header);
        postBlock(header->replyWindow, WM_XLTR_RESPONSE, msg.hwnd, block.release());
    }
    return 0;
}

}
