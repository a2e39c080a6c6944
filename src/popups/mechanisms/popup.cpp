// What can be done to a popup.
#include "popups/mechanisms/popup.h"

#include "platform/boxes.h"
#include "platform/clock.h"
#include "popups/mechanisms/popup_view.h"
#include "popups/mechanisms/presentation.h"
#include "popups/mechanisms/questions.h"
#include "services/devdb/agntbook.h"
#include "ui/controls.h"

#include <fmt/format.h>

namespace norvessa::mechanisms {
namespace {

constexpr std::string_view popupProperty = "Popup";
/// An entry's key is the popup id with a number of its own above it.
constexpr uint16_t mostEntries = 16;
constexpr uint16_t keyStep = popupIdMask + 1;
/// Moves a recorder's time axis on, and notices that PANELD has gone.
constexpr uint16_t refreshTimer = 1;
constexpr Millis refreshPeriod = 2s;

}

Popup::Popup(PopupType type, uint16_t id, HINSTANCE library, const tagPANELKIT& request,
             std::function<void()> closed)
    : type_(type), id_(id), library_(library), settings_(request),
      window_(createWindow(
          {std::string(popupWindowClass), "", procedure(std::move(closed)), request.hwndOwner})) {
    setProp(window_, popupProperty, toLParam(this));
    attachPopupView(window_, *this);
    if (request.lOptions & OptionAtOwner)
        placePopup(window_, request.rcOwner);
    setTimer(window_, refreshTimer, refreshPeriod);
}

Popup::~Popup() {
    for (const Entry& entry : entries_)
        sendMessage(server_, WM_DELETE_POPUP, entry.key);
}

const Popup* Popup::of(HWND window) {
    return fromLParam<const Popup>(getProp(window, popupProperty));
}

WindowProc Popup::procedure(std::function<void()> closed) {
    // The windows of a task that ends get no WM_DESTROY; they only lose their procedures.
    const std::shared_ptr<void> whenDropped(nullptr, [closed](void*) { closed(); });
    return [this, closed, whenDropped](const MSG& msg) {
        if (msg.message == WM_DESTROY)
            closed();
        else if (msg.message == WM_TIMER)
            refresh();
        return defWindowProc(msg);
    };
}

Entry* Popup::find(uint16_t key) {
    const auto found = std::ranges::find(entries_, key, &Entry::key);
    return found != entries_.end() ? &*found : nullptr;
}

/// Goes round, because the slot of an entry just deleted keeps its key until its reply has come.
std::optional<uint16_t> Popup::freeKey() {
    for (int tries = 0; tries < mostEntries; ++tries)
        if (const uint16_t key = id_ + keysUsed_++ % mostEntries * keyStep; !find(key))
            return key;
    return std::nullopt;
}

bool Popup::addEntries(HWND server, const tagPANELKIT& request) {
    refresh(); // Marks the entries of a server that has been replaced.
    server_ = server;
    for (Question& question : questionsFor(type_, request)) {
        const auto key = freeKey();
        if (!key)
            return false;
        Entry entry(*key, request, std::move(question));
        const tagADDPOPUP poll{
            {library_, isWindow(server) ? entry.buildPoll().release() : HGLOBAL{}}, request.iInterval, true};
        if (sendMessage(server, WM_ADD_POPUP, *key, toLParam(&poll)) == 0)
            return false;
        entries_.push_back(std::move(entry));
    }
    refresh();
    showWindow(window_);
    return true;
}

std::string Popup::title() const {
    constexpr std::string_view typeNames[] = {"Device", "Activity", "Recorder"};
    const tagPANELKIT& first = entries_.empty() ? settings_ : entries_.front().request;
    return fmt::format("{} - {}{}", settings_.szTitle.empty() ? typeNames[type_] : settings_.szTitle.view(),
                       first.szDeviceName.view(), first.szLabel.empty() ? "" : " - " + first.szLabel.str());
}

std::string Popup::status() const {
    for (const Entry& entry : entries_)
        if (entry.answer() != Answer::Good)
            return troubleOf(entry);
    const std::string polling =
        settings_.iInterval < 0 ? "Asked once" : fmt::format("Polled every {} s", int{settings_.iInterval});
    const bool showsTime = type_ != PopupGeneric || (settings_.lOptions & OptionShowTime);
    return showsTime ? polling + ", last answer at " + answeredAt_ : polling;
}

int16_t Popup::refresh() {
    for (Entry& entry : entries_) {
        const bool expectsMore = entry.request.iInterval >= 0 || entry.answer() == Answer::Awaited;
        if (!isWindow(server_) && expectsMore && entry.answer() != Answer::NoServer)
            entry.fail(Answer::NoServer);
    }
    setWindowTitle(window_, title());
    ui::setItemText(window_, statusControl, status());
    ui::invalidateWindow(window_);
    return succeeded;
}

int16_t Popup::destroy() {
    close();
    return succeeded;
}

int16_t Popup::show(uint16_t shown) {
    showWindow(window_, shown ? Show::Normal : Show::Hidden);
    return succeeded;
}

int16_t Popup::deleteEntry(uint16_t position, uint32_t userData) {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (position != 0 ? i + 1 == position : entries_[i].request.lUserData == userData) {
            sendMessage(server_, WM_DELETE_POPUP, entries_[i].key);
            entries_.erase(entries_.begin() + i);
            return entries_.empty() ? destroy() : refresh();
        }
    return failed;
}

int16_t Popup::command(uint16_t command) {
    if (command != PopupPollNow && command != PopupForget)
        return failed;
    for (Entry& entry : entries_)
        if (command == PopupPollNow)
            sendMessage(server_, WM_SUBMIT, entry.key);
        else
            entry.forget();
    return refresh();
}

int16_t Popup::setOwnerRect(uint16_t move, const tagPOPUPRECT* rect) {
    if (!rect || popupRectEmpty(rect))
        return failed;
    settings_.rcOwner = *rect;
    if (move || (settings_.lOptions & OptionFollowOwner) == OptionFollowOwner)
        placePopup(window_, *rect);
    return succeeded;
}

int16_t Popup::repaintOwner(uint16_t ownerToo) {
    if (ownerToo)
        ui::invalidateWindow(settings_.hwndOwner);
    return refresh();
}

int16_t Popup::changeOption(uint32_t mask, uint16_t change) {
    switch (change) {
    case OptionClear: settings_.lOptions &= ~mask; break;
    case OptionSet: settings_.lOptions |= mask; break;
    case OptionToggle: settings_.lOptions ^= mask; break;
    default: return failed;
    }
    return refresh();
}

int16_t Popup::setAlarm(uint16_t position, uint32_t low, uint32_t high) {
    if (position > entries_.size() || low > high)
        return failed;
    for (size_t i = 0; i < entries_.size(); ++i)
        if (position == 0 || i + 1 == position)
            entries_[i].alarm = {low, high};
    return refresh();
}

int16_t Popup::setZoomRange(uint32_t, const tagZOOMRANGE* range) {
    if (!range || range->wMin >= range->wMax)
        return failed;
    settings_.wZoomMin = range->wMin;
    settings_.wZoomMax = range->wMax;
    return refresh();
}

int16_t Popup::ownerMouseDown(int16_t x, int16_t y) {
    const tagPOPUPRECT rect = settings_.rcOwner;
    const bool inside = x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
    if (inside) {
        showWindow(window_);
        ui::raiseWindow(window_);
    }
    return inside;
}

int16_t Popup::setUserData(uint32_t userData) {
    entries_.back().request.lUserData = userData;
    return succeeded;
}

int16_t Popup::takeReply(uint16_t key, HGLOBAL reply) {
    Entry* const entry = find(key);
    if (!entry)
        return failed;
    const bool wasInAlarm = entry->inAlarm();
    entry->take(reply);
    if (entry->inAlarm() && !wasInAlarm)
        messageBeep();
    answeredAt_ = formatTime("%H:%M:%S");
    return refresh();
}

int16_t Popup::takeStatus(uint16_t key, uint16_t status) {
    if (Entry* const entry = find(key))
        entry->fail(status == PollNoReply ? Answer::Silent : Answer::NotSent);
    return refresh();
}

/// PANELD has seen to community and time-out; the name is the popup's business.
int16_t Popup::takeDescription(uint16_t key, WPARAM, uint32_t) {
    if (Entry* const entry = find(key))
        if (const std::string name = vGetDevName(entry->request.naDevice); !name.empty())
            entry->request.szDeviceName = name;
    return refresh();
}

}
