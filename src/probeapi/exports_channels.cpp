// The exports for capture channels.
#include "probeapi/library.h"

using namespace norvessa::probeapi;

namespace {

/// Both give 0 or null without calling `body` when there is no such channel.
template <class Body>
auto withChannel(const char* name, Body body) {
    return withLibrary([&](Library& library) {
        const ChannelPointer channel = library.channels.find(name);
        return channel ? body(library, channel) : decltype(body(library, channel)){};
    });
}

template <class Body>
int withReadyChannel(const char* name, Body body) {
    return withLibrary([&](Library& library) {
        const ChannelPointer channel = library.channels.findReady(name);
        return channel && body(library.requests, channel);
    });
}

int withDownload(const char* name, void (*change)(Download&)) {
    return withReadyChannel(name, [&](Requests&, const ChannelPointer& channel) {
        if (!channel->download)
            return fail(Fault::NoDownload);
        change(*channel->download);
        return true;
    });
}

int ask(const char* name, uint16_t code, Listener listener) {
    return withReadyChannel(name, [&](Requests& requests, const ChannelPointer& channel) {
        return askChannel(requests, channel, code, listener);
    });
}

int setFlow(const char* name, DataControl flow, uint16_t code, Listener listener) {
    return withReadyChannel(name, [&](Requests& requests, const ChannelPointer& channel) {
        return switchFlow(requests, channel, flow, [=](const Outcome& outcome) {
            listener.tell(code, channel->name.c_str(), outcome.done, outcome.timeStamp);
        });
    });
}

}

int _OPEN_CHANNEL_SESSION(const tagCHANNELDESC* descriptor, intptr_t argument, CHANNELPROC callback) {
    return withOpenLibrary([&](Library& library) {
        return descriptor && library.channels.open(*descriptor, {callback, argument});
    });
}

int _CLOSE_CHANNEL_SESSION(const char* name) {
    return withChannel(name, [](Library& library, const ChannelPointer& channel) {
        library.channels.close(channel);
        return true;
    });
}

int _CLOSE_ALL_CHANNEL_SESSIONS() {
    return withLibrary([](Library& library) { return library.channels.closeAll(); });
}

int _CHANNEL_ADD_CLOSE_CALLBACK(const char* name, CHANNELPROC callback, intptr_t argument) {
    return withReadyChannel(name, [&](Requests&, const ChannelPointer& channel) {
        if (channel->closeListener.callback)
            return false;
        channel->closeListener = {callback, argument};
        return true;
    });
}

int _CHANNEL_REM_CLOSE_CALLBACK(const char* name) {
    return withReadyChannel(name, [](Requests&, const ChannelPointer& channel) {
        return std::exchange(channel->closeListener, {}).callback != nullptr;
    });
}

int _CHANNEL_EXISTS(const char* name) {
    return withChannel(name, [](Library&, const ChannelPointer&) { return true; });
}

int _IS_WRAP_AROUND_CHANNEL(const char* name) {
    return withChannel(
        name, [](Library&, const ChannelPointer& channel) { return channel->fullAction == WHEN_FULL_WRAP; });
}

const char* _RETRIEVE_SEGMENT_NAME_FROM_CHANNEL(const char* name) {
    return withChannel(
        name, [](Library&, const ChannelPointer& channel) -> const char* { return channel->target.host; });
}

int _RETRIEVE_SEGMENT_TYPE_FROM_CHANNEL(const char* name, uint16_t* media) {
    return media && withChannel(name, [&](Library&, const ChannelPointer& channel) {
               *media = channel->media;
               return true;
           });
}

int _GET_CHANNEL_MATCHES(const char* name, intptr_t argument, CHANNELPROC callback) {
    return ask(name, CHANNEL_MATCHES, {callback, argument});
}

int _GET_NUM_OF_PACKETS_IN_BUFF(const char* name, intptr_t argument, CHANNELPROC callback) {
    return ask(name, CHANNEL_PACKETS, {callback, argument});
}

int _CHANNEL_IS_BUFF_FULL(const char* name, intptr_t argument, CHANNELPROC callback) {
    return ask(name, CHANNEL_BUFFER_FULL, {callback, argument});
}

int _GET_MATCH_COUNT_AND_CAPTURE_STATUS(const tagPROBETARGET* target, intptr_t argument,
                                        CHANNELPROC callback) {
    return withOpenLibrary([&](Library& library) {
        return target &&
               askStatus(library.requests, *target, library.channels.readyOn(*target), {callback, argument});
    });
}

int _CLOSE_CHANNEL_FLOW(const char* name, intptr_t argument, CHANNELPROC callback) {
    return setFlow(name, FlowOff, CHANNEL_FLOW_OFF, {callback, argument});
}

int _OPEN_CHANNEL_FLOW(const char* name, intptr_t argument, CHANNELPROC callback) {
    return setFlow(name, FlowOn, CHANNEL_FLOW_ON, {callback, argument});
}

int _GET_CAPTURED_DATA(const char* name, intptr_t argument, int16_t maxPackets, const char* file,
                       CHANNELPROC callback) {
    return withReadyChannel(name, [&](Requests& requests, const ChannelPointer& channel) {
        return file && startDownload(requests, channel, maxPackets, file, {callback, argument});
    });
}

int _CANCEL_GET_CAPTURED_DATA(const char* name) {
    return withDownload(name, [](Download& download) { download.file.reset(); });
}

int _STOP_AND_DISPLAY_GET_CAPTURED_DATA(const char* name) {
    return withDownload(name, [](Download& download) { download.stopAsked = true; });
}
