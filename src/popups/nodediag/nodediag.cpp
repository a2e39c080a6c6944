// NODEDIAG's run: the window, the requests one after the other, and the messages.
#include "popups/nodediag/nodediag.h"

#include "companions/kindprob/kindprob.h"
#include "platform/boxes.h"
#include "platform/clock.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "popups/nodediag/listing_view.h"
#include "popups/nodediag/report.h"
#include "services/devdb/agntbook.h"
#include "translator/translator.h"
#include "ui/controls.h"

#include <fmt/format.h>

namespace norvessa::nodediag {
namespace {

// Takes one diagnostic window from command line to exit code. run() parses the options, completes
// the device's name and SNMP parameters, and creates the window before the first request, because
// replies are addressed to it. The view's Report then supplies one question at a time and takes
// each decoded reply until it is complete. Replies arrive as messages: the window procedure stores
// the block in reply_ while collect() pumps, so both work on the same task's Diagnosis. Afterwards
// the translator is stopped and the ordinary message loop serves sorting, selection and closing.
constexpr std::string_view usage =
    "usage: nodediag VIEW -nADDRESS [OPTION]...\n"
    "Shows one diagnostic view of a device.\n\n"
    "Views:\n"
    "  /EchoTest          whether the agent answers\n"
    "  /ShowNode          the stations of a hub, a slot (-s) or a port (-s and -p)\n"
    "  /ShowProfile, /ConcProfile\n"
    "                     the profile of a hub\n"
    "  /NMMProfile, /HostProfile\n"
    "                     the profile of the module in a slot (-s)\n"
    "  /NodeProfile       the profile of a ring station (-m)\n"
    "  /IsoDiagnostic, /NonIsoDiagnostic\n"
    "                     the error counts of a ring's stations\n"
    "  /RingProfile, /M9RingProfile\n"
    "                     the functions of a ring's stations\n\n"
    "Options:\n"
    "  -rCOMMUNITY  -tSECONDS  in place of those in the database\n"
    "  -sSLOT  -pPORT  -mMAC  -iADDRESS  -IINDEX\n"
    "                          the part of the device\n"
    "  -SCODE                  the ring's source indicator: a number, or a code such as 1S0P\n"
    "  -b                      out of band, with a longer time-out\n";

// One row per view. repliesExpected only scales the time that collect() allows; it does not limit
// the number of requests.
struct ViewTraits {
    std::string_view title; ///< Also its section of popup.ini.
    int repliesExpected;
    bool namesSegment;
    std::unique_ptr<Report> (*makeReport)(const Options&);
};

/// By ViewKind.
constexpr ViewTraits views[] = {
    {"Special Popup", 0, false, nullptr},
    {"Echo Test", 1, false, makeEchoReport},
    {"Show Profile", 3, false, makeProfileReport},
    {"Show Node", 4, false, makeNodeReport},
    {"Isolating Diagnostics", 1, true, makeDiagnosticsReport},
    {"Non-Isolating Diagnostics", 1, true, makeDiagnosticsReport},
    {"Ring Profile", 1, true, makeRingReport},
    {"Ring Profile", 1, true, makeRingReport},
};

// showError() puts the device's name in place of {}. Message::None has no entry, and at() throws
// for an absent key, so callers must test for None first.
const std::map<Message, std::string_view> messageTexts = {
    {Message::InvalidCommandLine, "Invalid command line argument(s) (DPNL-002)"},
    {Message::NotEnoughInformation, "Can not collect enough information for popup display (DPNL-003)"},
    {Message::NoTranslator, "Can not create SNMP server process (DPNL-005)"},
    {Message::NoWindow, "Can not create special popup window (DPNL-007)"},
    {Message::NotSubmitted, "Can not submit request to SNMP server (DPNL-008)"},
    {Message::NotDecoded, "Can not decode MIB data (DPNL-009)"},
    {Message::InvalidIndex, "Invalid index specified for {} (DPNL-011)"},
    {Message::NoNodes, "There is no nodes can be shown (DPNL-010)"},
    {Message::TimedOut, "Response time out for {} (DPNL-012)"},
    {Message::NoSuchName, "Error communicating to {} (DPNL-013)"},
    {Message::OtherError, "Internal SNMP server response error for {} (DPNL-014)"},
};

constexpr Millis deadlineMargin = 15s;
/// Keeps a question that fails at once from flooding the device when it is asked again.
constexpr Millis retryPause = 1s;
constexpr uint16_t ringAgentKind = 7;
constexpr int failure = 1;

// A successful exchange can still carry an SNMP error index, which counts as InvalidIndex. Results
// without a case of their own become OtherError.
Message statusOf(const tagHPD& header) {
    switch (header.result) {
    case XltrResult::Success: return header.errorIndex != 0 ? Message::InvalidIndex : Message::None;
    case XltrResult::TimedOut: return Message::TimedOut;
    case XltrResult::NoSuchName: return Message::NoSuchName;
    default: return Message::OtherError;
    }
}

Reply replyOf(const GlobalBlock& block) {
    const tagHPD header = readBlock<tagHPD>(block.handle()).value_or(tagHPD{});
    return {header.result, statusOf(header), decodeRows(block.handle())};
}

Look readLook(std::string_view section) {
    const IniFile settings("popup.ini");
    Look look;
    if (const int points = settings.number(section, "FontPoint", 0); points > 0)
        look.fontPoints = points;
    // Lower case comes first, so that one test removes both "0x" and "0X": "0X3F3F3F" becomes
    // "3f3f3f" and is read as hexadecimal 0x3F3F3F. Text that does not parse keeps the default
    // colour.
    std::string colour = toLower(settings.text(section, "TextColor"));
    if (colour.starts_with("0x"))
        colour.erase(0, 2);
    look.textColour = parseNumber<uint32_t>(colour, 16).value_or(look.textColour);
    look.height = settings.number(section, "InitWindowHeight", look.height);
    return look;
}

class Diagnosis {
public:
    int run(const Launch& launch) {
        if (!parseCommandLine(launch.arguments, options_))
            return giveUp(Message::InvalidCommandLine);
        // Must precede agentModel() and submit(), which use the community and time-out completed
        // here.
        describeDevice();
        window_ = createWindow({std::string(windowClassName), std::string(view().title), LPDPNLWNDPROC});
        if (window_ == 0)
            return giveUp(Message::NoWindow);
        // Decided before the report is made, since makeReport receives the options with the final
        // view.
        if (options_.view == ViewKind::Ring && agentModel() == "M9RX")
            options_.view = ViewKind::M9Ring;
        report_ = view().makeReport(options_);
        // The echo view appears before its reply; the later present() then finds the window
        // visible and only refills the list.
        if (options_.view == ViewKind::Echo)
            present();
        if (iXltrStart({fmt::format("DPNL{}", currentTask())}) != 0)
            return giveUp(Message::NoTranslator);
        collect();
        iXltrStop();
        // A window closed while collecting is an ordinary end and brings no message; only an open
        // one with an incomplete report is an error.
        if (isOpen() && !report_->complete())
            return giveUp(Message::NotEnoughInformation);
        if (isOpen())
            present();
        runMessageLoop();
        destroyWindow(window_);
        return 0;
    }

    LRESULT handle(const MSG& msg) {
        if (msg.message == WM_XLTR_RESPONSE)
            reply_ = GlobalBlock(lowWord(msg.lParam));
        else if (msg.message == WM_QNDX_SYSTEM_SHUTDOWN)
            postMessage(msg.hwnd, WM_CLOSE);
        else if (msg.message == WM_DESTROY)
            postQuitMessage();
        else if (msg.message == WM_HEADER_CLICKED)
            sortBy(msg.wParam);
        else if (msg.message == WM_SIZE)
            ui::selectListItem(window_, listControl, -1);
        // By now WM_SIZE has cleared the selection, so showRemark() empties the remark as well.
        if (msg.message == WM_SIZE || (msg.message == WM_COMMAND && msg.wParam == listControl))
            showRemark();
        // Handled messages go on too. WM_CLOSE has no branch here: the default procedure destroys
        // the window, and the WM_DESTROY that follows posts the quit message.
        return defWindowProc(msg);
    }

private:
    // Looked up anew on each call, because run() can change the view from Ring to M9Ring. The
    // table must keep ViewKind's order.
    const ViewTraits& view() const { return views[static_cast<int>(options_.view)]; }
    bool isOpen() const { return isWindow(window_) && !desktopEnding(); }

    void showError(Message message) const {
        messageBox(window_, fmt::format(fmt::runtime(messageTexts.at(message)), name_),
                   fmt::format("{} - Error", view().title), BoxIcon::Error);
    }

    int giveUp(Message message) const {
        showError(message);
        destroyWindow(window_);
        return failure;
    }

    // Values from the command line win; the database fills only an empty community or a zero
    // time-out, so -t0 acts like no -t. A device or segment without a name goes by its address.
    void describeDevice() {
        if (!view().namesSegment)
            name_ = vGetDevName(options_.address);
        else if (const DevDb book(DevDb::Read); book.ok())
            bGetSegmentName(book, name_, options_.address, KindSegment);
        if (name_.empty())
            name_ = options_.address.text();
        std::string community;
        uint16_t timeout = 0;
        bGetSnmpParams(options_.address, ParamReadCommunity, &community, timeout);
        if (options_.community.empty())
            options_.community = community;
        if (options_.timeoutSeconds == 0)
            options_.timeoutSeconds = timeout;
    }

    /// Empty when the agent is not identified.
    std::string agentModel() const {
        kindprob::tagAGENTPROBE probe{
            .window = window_, .address = options_.address, .agentKind = ringAgentKind};
        probe.community = options_.community;
        const auto entries = kindprob::identifyAgent(fmt::format("AgentObj{}", window_), probe).entries;
        // Only the entry with the device's own address counts. Without one, or when one of its two
        // ids is zero, the model stays empty and run() keeps the Ring view.
        const auto entry = std::ranges::find_if(
            entries, [&](const auto& found) { return found.address == options_.address; });
        std::string model;
        if (entry != entries.end() && entry->agentId != 0 && entry->kindMibId != 0)
            iGetAgentMibInfo(entry->agentMibId, model);
        return model;
    }

    bool submit(const Question& question) const {
        const HpdTarget target{options_.address,
                               options_.community,
                               options_.timeoutSeconds,
                               window_,
                               1,
                               options_.outOfBand ? TransportOutOfBand : TransportNetwork};
        GlobalBlock request = buildRequest(question.names, question.kind, target,
                                           question.withLocator ? options_.locator : tagCOMPLOCATOR{});
        return request && submitRequest(std::move(request));
    }

    /// Asks until the report is complete, an error has been shown, or the time is up.
    void collect() {
        // One deadline covers the whole collection, repeats included: with -t5, Show Node gets 5 *
        // 4 + 15 = 35 seconds.
        const Millis deadline =
            now() + std::chrono::seconds(options_.timeoutSeconds * view().repliesExpected) + deadlineMargin;
        while (!report_->complete() && isOpen()) {
            if (!submit(report_->question()))
                return showError(Message::NotSubmitted);
            // The wait dispatches messages, which lets handle() store the reply. Running out of
            // time returns silently; run() then reports NotEnoughInformation.
            if (!pumpUntil([this] { return static_cast<bool>(reply_); }, deadline - now()))
                return;
            // Emptying reply_ matters: a block left there would end the next wait at once with the
            // old answer.
            const Reply reply = replyOf(std::exchange(reply_, GlobalBlock()));
            if (const Message message = report_->take(reply); message != Message::None)
                return showError(message);
            // A report that accepts a failed reply without being complete is asked for its
            // question again, as NodeReport does for its host table. The pause pumps messages too,
            // so the window can be closed meanwhile.
            if (reply.status != Message::None && !report_->complete())
                pumpUntil([] { return false; }, retryPause);
        }
    }

    void present() {
        if (windowShown(window_) == Show::Hidden) {
            attachListingView(window_, report_->listing, readLook(view().title));
            setWindowTitle(window_, fmt::format("{} - {}", view().title, name_));
            showWindow(window_);
            ui::lowerWindow(window_);
        }
        fillList();
    }

    void sortBy(size_t column) {
        // A second click on the same title changes nothing; the order is not reversed.
        if (std::exchange(report_->listing.sortColumn, column) != column)
            fillList();
    }

    void fillList() {
        // Sorting precedes handing over the texts, so that an item's position in the list equals
        // its index in listing.lines, which showRemark() relies on.
        report_->listing.sort();
        ui::setListItems(window_, listControl, report_->listing.texts());
        showRemark();
    }

    void showRemark() {
        Listing& listing = report_->listing;
        const int selected = ui::listSelection(window_, listControl);
        listing.remark = selected >= 0 ? listing.lines[selected].remark : "";
        ui::invalidateWindow(window_);
    }

    Options options_;
    std::string name_;
    HWND window_ = 0;
    std::unique_ptr<Report> report_;
    GlobalBlock reply_;
};

}

LRESULT LPDPNLWNDPROC(const MSG& msg) {
    return taskState<Diagnosis>().handle(msg);
}

Program nodediagProgram() {
    return {"nodediag", [](const Launch& launch) { return taskState<Diagnosis>().run(launch); }, usage};
}

}
