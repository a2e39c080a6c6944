// One translator instance: its window, its pending requests and its tick.
#pragma once

#include "translator/answers.h"
#include "translator/stacks.h"
#include "translator/translator.h"

namespace norvessa::xltr {

class Engine {
public:
    explicit Engine(XltrOptions options) : options_(std::move(options)) {}

    bool start();
    void stop();
    LRESULT handle(const MSG& msg);

    HWND window() const { return window_; }
    const Stacks& stacks() const { return stacks_; }
    XltrCounters counters() const { return counters_; }

private:
    struct tagXLTRPEND {
        HGLOBAL request = 0; ///< 0: the entry is free.
        HWND client = 0;
        uint16_t clientRequestId = 0;
        uint32_t snmpRequestId = 0;
        uint16_t countdown = 0;
        bool roomMade = false;
        std::optional<tagWALKSTATE> walk;
    };

    // Start and window procedure: engine.cpp
    bool loadTemplateLibrary();
    bool whenIdle(const std::function<void()>& work);
    void receive(AddrFamily side);
    void receiveBlock(HGLOBAL handle, size_t length);
    void decode(ByteView packet, const tagNETADDR& sender);

    // The life of a request: pending.cpp
    void take(Request& request);
    XltrResult validate(Request& request, tagXLTRPEND*& entry);
    XltrResult startWalk(Request& request, tagXLTRPEND& entry);
    XltrResult sendStep(Request& request, tagXLTRPEND& entry, bool firstStep);
    XltrResult sendTrap(Request& request);
    void match(const SnmpMessage& answer);
    std::optional<XltrResult> process(Request& request, tagXLTRPEND& entry, const SnmpMessage& answer);
    void sweep();
    void timeOut(tagXLTRPEND& entry);
    void finish(Request& request, tagXLTRPEND& entry, XltrResult result);

    XltrOptions options_;
    HWND window_ = 0;
    bool busy_ = false;
    XltrCounters counters_;
    Locked trapTable_;
    std::optional<Library> templateLibrary_;
    GetServiceTemplate* getTemplate_ = nullptr;
    Stacks stacks_;
    int networkMinimumTicks_ = 0;
    int outOfBandMinimumTicks_ = 0;
    std::array<tagXLTRPEND, 100> pending_;
};

constexpr Millis tickPeriod = 400ms;

}
