// What all requests share: sending, time-outs, retries and the end.
#include "probeapi/requests.h"

#include "platform/clock.h"
#include "probeapi/diagnostics.h"

namespace norvessa::probeapi {
namespace {

constexpr int expectedRequests = 40;
constexpr int errorsTolerated = 2;
constexpr int timeOutMarginSeconds = 3;
constexpr int longestGrownTimeOutSeconds = 60;

std::string keyText(RequestId id) {
    const std::string half = std::to_string(id);
    return half + half;
}

/// The table's default hash gives consecutive numbers only a few hundred different slots.
int spreadKeys(int capacity, const char* key, int) {
    return static_cast<int>(std::hash<std::string_view>()(key) % capacity);
}

/// A GET keeps the caller's names and fills in those that came back; the other kinds take what came.
void takeResults(Request& request, const Answer& answer) {
    Entries& entries = request.entries;
    for (size_t i = 0; i < std::min(entries.size(), answer.entries.size()); ++i) {
        const Entry& result = answer.entries[i];
        const auto isAsked = [&](const Entry& entry) {
            return entry.attribute == result.attribute && entry.instance == result.instance;
        };
        if (request.kind != REQUEST_GET)
            entries[i] = result;
        else if (result.attribute == 0)
            entries[i] = {entries[i].attribute};
        else if (const auto asked = std::find_if(entries.begin() + i, entries.end(), isAsked);
                 asked != entries.end())
            *asked = result;
    }
}

void deliverResults(Request& request, const Answer& answer) {
    request.step = Request::Step::Done;
    takeResults(request, answer);
    complete(request, answer, true);
}

}

void complete(Request& request, const Answer& answer, bool done) {
    if (request.completion)
        request.completion({request, answer.timeStamp, done});
}

Requests::Requests(Settings& settings, Sessions& sessions, Timers& timers)
    : settings_(settings), sessions_(sessions), timers_(timers), probes_(settings, sessions),
      registry_(expectedRequests, spreadKeys), random_(calendarTime() ^ tickCount()) {
    sessions_.onLateAnswer = [this](RequestId id) { onLateAnswer(id); };
}

Requests::Pointer Requests::make(Completion completion, const tagPROBETARGET& target, uint16_t kind,
                                 Step step, Entries entries) {
    return std::make_shared<Request>(Request{std::move(completion), target, kind, step, std::move(entries)});
}

Started Requests::read(uint16_t kind, const tagPROBETARGET& target, Entries names, Completion completion) {
    if (kind == REQUEST_CONTINUOUS_GET && continuousId_ != 0) {
        fail("do not support more then one continuous get");
        return std::nullopt;
    }
    return start(make(std::move(completion), target, kind, Step::Read, std::move(names)));
}

bool Requests::stopContinuousGet() {
    if (continuousId_ == 0)
        return fail("there is not continuous get to be stopped");
    registry_.take(keyText(continuousId_));
    sessions_.cancel(std::exchange(continuousId_, 0));
    return true;
}

void Requests::silenceAll() {
    for (const Pointer& request : registry_.all())
        request->silenced = true;
}

Started Requests::start(const Pointer& request) {
    if (!request || !send(request))
        return std::nullopt;
    const auto id = static_cast<uint32_t>(sessions_.lastSent());
    return request->key = {id, id};
}

RequestId Requests::sendStep(const Request& request) {
    if (request.step != Step::Read)
        return sendRowStep(request);
    return probes_.ask(request.target, request.kind == REQUEST_GETNEXT ? PduType::GetNext : PduType::Get,
                       request.entries,
                       request.kind == REQUEST_CONTINUOUS_GET ? AnswersFrom::Anyone : AnswersFrom::Peer);
}

bool Requests::send(const Pointer& request) {
    const RequestId id = sendStep(*request);
    if (id == 0)
        return false;
    if (!registry_.add(keyText(id), request)) {
        sessions_.cancel(id);
        return fail("could not add request to hash table") || fail(Fault::Registry);
    }
    request->sentAt = now();
    if (request->kind == REQUEST_CONTINUOUS_GET)
        continuousId_ = id;
    else
        request->timer =
            timers_.start(settings_.working.timeoutSeconds * Millis(1s), [this, id] { onTimeOut(id); });
    return true;
}

CallbackResult Requests::onAnswer(const Session& session, const tagSNMPPDU& pdu) {
    const RequestId id = pdu.message.requestId;
    const bool continuous = id == continuousId_;
    if (!continuous) // Before the callback, which may ask whether anything is pending.
        sessions_.cancel(id);
    if (const Pointer request = continuous ? registry_.find(keyText(id)) : registry_.take(keyText(id))) {
        timers_.stop(request->timer);
        dispatch(request, probes_.decode(session, pdu));
    } else {
        onLateAnswer(id);
    }
    return continuous ? KeepRequest : DropRequest;
}

void Requests::onTimeOut(RequestId id) {
    sessions_.cancel(id);
    if (const Pointer request = registry_.take(keyText(id)))
        dispatch(request, {Status::TimedOut});
}

void Requests::onLateAnswer(RequestId id) {
    if (id <= lateThreshold_)
        return;
    lateThreshold_ = sessions_.lastSent();
    if (settings_.working.timeoutSeconds < longestGrownTimeOutSeconds)
        settings_.working.timeoutSeconds += timeOutMarginSeconds;
}

void Requests::shrinkTimeOut(const Request& request) {
    const int enough = static_cast<int>((now() - request.sentAt) / 1s) + timeOutMarginSeconds;
    if (enough < settings_.working.timeoutSeconds)
        settings_.working.timeoutSeconds = std::max(enough, settings_.loaded.timeoutSeconds);
}

void Requests::dispatch(const Pointer& request, const Answer& answer) {
    if (request->silenced)
        return;
    if (request->kind == REQUEST_CONTINUOUS_GET)
        setHost(request->target, answer.source);
    // To a reader, a missing object is an answer like any other.
    if (answer.status == Status::Success ||
        (answer.status == Status::NoSuchName && request->kind != REQUEST_SET))
        onSuccess(request, answer);
    else
        onFailure(request, answer);
}

void Requests::onSuccess(const Pointer& request, const Answer& answer) {
    request->failures = 0;
    shrinkTimeOut(*request);
    if (request->step == Step::CreateRow)
        goOn(request, Step::WriteColumns, answer);
    else if (request->step == Step::WriteColumns)
        goOn(request, Step::ValidateRow, answer);
    else if (request->step == Step::Search)
        examineRow(request, answer);
    else if (request->kind == REQUEST_SET)
        complete(*request, answer, true);
    else
        deliverResults(*request, answer);
}

/// How many failed answers in a row a request survives in its step.
int Requests::toleratedFailures(const Request& request, bool timedOut) const {
    if (timedOut)
        return settings_.working.retries;
    switch (request.step) {
    case Step::CheckRow:  // Any other answer than the row's status means that the row is free.
    case Step::CreateRow: // A new try takes a new row index.
    case Step::Done: return errorsTolerated; // A continuous GET that has had a good answer.
    default: return 0;
    }
}

void Requests::onFailure(const Pointer& request, const Answer& answer) {
    const Step step = request->step;
    const bool timedOut = answer.status == Status::TimedOut;
    if (++request->failures > toleratedFailures(*request, timedOut) || !request->resends) {
        fail(static_cast<Fault>(answer.status));
        if (timedOut)
            fail("{}", hostOf(request->target));
        removeHalfMadeRow(*request, answer.status, false);
        giveUp(*request, answer);
    } else if (step == Step::Done) { // A continuous GET that has had a good answer.
        deliverResults(*request, answer);
    } else {
        retry(request, answer);
    }
}

void Requests::goOn(const Pointer& request, Step step, const Answer& answer) {
    request->step = step;
    if (send(request))
        return;
    if (step != Step::CreateRow)
        removeHalfMadeRow(*request, Status::OtherError, false);
    giveUp(*request, answer);
}

void Requests::giveUp(Request& request, const Answer& answer) {
    if (request.kind == REQUEST_CONTINUOUS_GET)
        stopContinuousGet();
    if (request.kind == REQUEST_SET && request.fallBackRow != 0)
        reportRow(request, request.fallBackRow, answer);
    else
        complete(request, answer, false);
}

}
