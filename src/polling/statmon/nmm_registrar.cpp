// Registering representative NMMs.
#include "polling/statmon/nmm_registrar.h"

#include "platform/programs.h"
#include "platform/text.h"
#include "platform/windows.h"

#include <fmt/format.h>

namespace norvessa::polling {
namespace {

constexpr int generations = 11;
constexpr Millis firstContactTimeout = 10s;
constexpr int requestsInFastPass = 5;
constexpr int ticksAfterRegistration = 10;
constexpr int ticksWithinPass = 2;
constexpr int ticksAfterFastPass = 50;
constexpr int ticksAfterPass = 200;

void startDiscoveryOf(const std::vector<tagNETADDR>& addresses) {
    GlobalBlock block = GlobalBlock::allocate(mostNmms * sizeof(tagNETADDR));
    std::ranges::copy(addresses, block.lock().asArray<tagNETADDR>().begin());
    if (started(winExec(fmt::format("mordex2.exe -i{}", block.handle()), Show::Minimized)))
        static_cast<void>(block.release());
}

}

bool NmmRegistrar::insert(const tagNETADDR& address) {
    const auto place = std::ranges::lower_bound(table_, address, {}, &tagREPNMMENTRY::address);
    if (table_.size() == mostNmms || (place != table_.end() && place->address == address))
        return false;
    table_.insert(place, {address, registered_});
    return true;
}

void NmmRegistrar::startOver() {
    cursor_ = 0;
    cyclesDone_ = 0;
    passBegun_ = false;
    timer_.arm(ticksAfterRegistration);
}

bool NmmRegistrar::bRegisterInRepNMMTable(std::span<const tagREPNMMREC> rows) {
    table_.clear();
    std::vector<tagNETADDR> toDiscover;
    for (const tagREPNMMREC& row : rows) {
        if (row.polling && isAllOnes(row.address))
            return false;
        if (row.polling && insert(row.address) && row.discover)
            toDiscover.push_back(row.address);
    }
    if (table_.empty())
        return false;
    generation_ = (generation_ + 1) % generations;
    startOver();
    if (!toDiscover.empty())
        startDiscoveryOf(toDiscover);
    return true;
}

void NmmRegistrar::add(const tagREPNMMREC& row) {
    if (isAllOnes(row.address) || !insert(row.address))
        return;
    if (row.discover)
        winExec(fmt::format("mordex2.exe -n{} ", row.address.text()), Show::Minimized);
    startOver();
}

void NmmRegistrar::remove(const tagNETADDR& address) {
    const auto descriptor = descriptorOf(address);
    std::erase_if(table_, [&](const tagREPNMMENTRY& entry) { return entry.address == address; });
    if (!descriptor)
        return;
    watcher_.release(*descriptor);
    // Those that shared the descriptor need one of their own now.
    for (tagREPNMMENTRY& entry : table_) {
        if (entry.state == State::Registered && entry.descriptor == *descriptor) {
            entry.state = State::ToContact;
            startOver();
        }
    }
}

void NmmRegistrar::apply(std::span<const tagREPNMMREC> rows) {
    if (!registered_) {
        registered_ = bRegisterInRepNMMTable(rows);
        return;
    }
    for (const tagREPNMMENTRY& entry : std::vector(table_)) {
        const auto row = std::ranges::find(rows, entry.address, &tagREPNMMREC::address);
        if (row == rows.end() || !row->polling)
            remove(entry.address);
    }
    for (const tagREPNMMREC& row : rows)
        if (row.polling)
            add(row);
}

std::optional<uint8_t> NmmRegistrar::descriptorOf(const tagNETADDR& address) const {
    const auto entry = std::ranges::find(table_, address, &tagREPNMMENTRY::address);
    return entry != table_.end() && entry->state == State::Registered ? std::optional(entry->descriptor)
                                                                      : std::nullopt;
}

void NmmRegistrar::tick() {
    if (timer_.tick())
        postMessage(context_.pollWindow, StepNmmCycle);
}

/// False when nobody is left to contact. A pass that retries refused requests asks nobody else.
bool NmmRegistrar::beginPass() {
    const bool retriesRefused = std::ranges::count(table_, State::Refused, &tagREPNMMENTRY::state) > 0;
    for (tagREPNMMENTRY& entry : table_)
        if (entry.state != State::Registered)
            entry.state =
                retriesRefused && entry.state != State::Refused ? State::AskedTwice : State::ToContact;
    return std::ranges::count(table_, State::ToContact, &tagREPNMMENTRY::state) > 0;
}

void NmmRegistrar::cycle() {
    if (table_.empty())
        return timer_.arm(ticksWithinPass);
    if (!passBegun_ && !(passBegun_ = beginPass()))
        return timer_.stop();
    for (int allowed = cyclesDone_ < fastCycles ? requestsInFastPass : 1;
         allowed > 0 && cursor_ < table_.size(); ++cursor_) {
        if (table_[cursor_].state < State::AskedTwice) {
            contact(table_[cursor_]);
            --allowed;
        }
    }
    if (cursor_ < table_.size())
        return timer_.arm(ticksWithinPass);
    timer_.arm(cyclesDone_ < fastCycles ? ticksAfterFastPass : ticksAfterPass);
    cursor_ = 0;
    passBegun_ = false;
    cyclesDone_ = std::min(cyclesDone_ + 1, fastCycles);
}

void NmmRegistrar::contact(tagREPNMMENTRY& entry) {
    if (!std::exchange(entry.identityAsked, true)) {
        context_.submit({ids::firstContactOf(cursor_), ServiceStatus, statusDataSize, entry.address,
                         entry.address, firstContactTimeout});
        return;
    }
    const TopologyFormat& format = formatForNmm(entry.deviceType, entry.media);
    entry.lastRequestId = ids::registration(cursor_, generation_);
    const uint16_t id = entry.lastRequestId + (format.media == MediaTokenRing ? ids::ringShift : 0);
    context_.submit(
        format.request(id, entry.address, entry.address, cyclesDone_ < fastCycles ? fastTimeout : 0ms));
    entry.state = entry.state == State::ToContact ? State::AskedOnce : State::AskedTwice;
}

bool NmmRegistrar::isFirstContact(const tagHPD& header) {
    return ids::isFirstContact(header.requestId);
}

bool NmmRegistrar::isRegistration(const tagHPD& header) {
    return ids::isRegistration(header.requestId);
}

NmmRegistrar::tagREPNMMENTRY* NmmRegistrar::answeredEntry(size_t position, const tagHPD& header) {
    const bool fits = position < table_.size() && table_[position].address == header.target;
    return fits && header.replyWindow == context_.pollWindow && header.result != XltrResult::Duplicate
               ? &table_[position]
               : nullptr;
}

void NmmRegistrar::onFirstContact(const tagHPD& header, ByteView data) {
    // By address: an NMM whose place has moved meanwhile would otherwise never be identified.
    const auto place = std::ranges::find(table_, header.target, &tagREPNMMENTRY::address);
    tagREPNMMENTRY* const entry = answeredEntry(place - table_.begin(), header);
    if (!entry)
        return;
    // Unidentified, it would be asked for the wrong table for as long as the program runs.
    if (header.result == XltrResult::TimedOut || header.result == XltrResult::TableFull)
        entry->identityAsked = false;
    const Oid sysObjectId = ByteReader(data).record<tagXLTROID>().oid();
    if (std::string text; bGetOidAttr(sysObjectId, "Media", text))
        entry->media = static_cast<MediaKind>(leadingNumber(text));
    if (std::string text; bGetOidAttr(sysObjectId, "DeviceType", text))
        entry->deviceType = static_cast<uint16_t>(leadingNumber(text));
}

void NmmRegistrar::onRegistration(const TopologyAnswer& answer) {
    const uint16_t id = answer.header.requestId - (answer.kind == MediaTokenRing ? ids::ringShift : 0);
    tagREPNMMENTRY* const entry = answeredEntry(ids::indexOf(id), answer.header);
    if (!entry || entry->state == State::Registered || watcher_.size() == mostNmms)
        return;
    if (answer.header.result == XltrResult::TableFull)
        entry->state = State::Refused;
    if (answer.entries.empty() || id != entry->lastRequestId)
        return;
    entry->media = answer.kind;
    entry->state = State::Registered;
    const auto listing = watcher_.findListing(answer.kind, entry->address);
    entry->descriptor = listing ? *listing : watcher_.create(entry->deviceType, answer);
    if (listing && entry->addedLater)
        watcher_.takeOver(*listing, entry->address, entry->deviceType, entry->media);
}

}
