// Intake, answers, time-outs and the end of a translator.
#include "platform/files.h"
#include "services/adapters/adapters.h"
#include "translator/requests.h"

#include <fmt/format.h>

namespace norvessa::test {
namespace {

GlobalBlock statusRequest(uint16_t timeoutMs = 0, uint16_t id = 0) {
    GlobalBlock block = makeServiceRequest(ServiceStatus, {}, 80, 80);
    headerOf(block).timeoutMs = timeoutMs;
    headerOf(block).requestId = id;
    return block;
}

TEST_F(Translator, ABlockWithoutRoomComesBackLarger) {
    GlobalBlock block = makeServiceRequest(ServiceStatus, {}, 80, 0);
    const HGLOBAL old = block.handle();
    headerOf(block).ready = 0;
    EXPECT_EQ(iXltrSubmitRequest(old), -1);
    headerOf(block).ready = 1;
    headerOf(block).valueAreaReady = 0;
    EXPECT_EQ(ask(block), Result::Success);
    EXPECT_EQ(globalSize(old), 0u);
    EXPECT_EQ(dataOf(block, 0, 20), hex("0900 0100 0300 0600 0100 0400 0100 D97E 0300 0400"));
}

TEST_F(Translator, ASeparateValueBlockTakesTheValues) {
    const GlobalBlock values = GlobalBlock::allocate(80);
    GlobalBlock block = makeServiceRequest(ServiceStatus, {}, 80, 0);
    headerOf(block).valueBlock = values.handle();
    EXPECT_EQ(ask(block), Result::Success);
    EXPECT_EQ(uiGetOidModel(*readBlock<tagXLTROID>(values.handle())), 4);
    EXPECT_TRUE(bIsQndxOid(*readBlock<tagXLTROID>(values.handle())));
}

TEST_F(Translator, BadBlocksAndTemplatesAreRefusedWithoutTraffic) {
    const auto get = [&] {
        return TemplateBuilder(Operation::Get, 0).object(Scalar, column, Type::Integer, 0, 4);
    };
    const auto patched = [&](size_t offset, uint16_t word) {
        GlobalBlock block = makeRequest(get(), {}, 4);
        ByteWriter(Locked(headerOf(block).ownTemplate).bytes(), offset).u16(word);
        return block;
    };
    EXPECT_EQ(ask(makeServiceRequest(0x0999, {}, 0, 0)), Result::NoTemplate);
    EXPECT_EQ(ask(patched(0, 2)), Result::BadTemplateHeader);
    EXPECT_EQ(ask(patched(4, 9)), Result::BadOperation);
    EXPECT_EQ(ask(patched(4, 4)), Result::NoRowCount);
    EXPECT_EQ(ask(patched(6, 5)), Result::OutOfBounds) << "the input size";
    EXPECT_EQ(ask(patched(8, 0)), Result::NoBindings);
    EXPECT_EQ(ask(patched(14, 7)), Result::NotAnObjectEntry);
    EXPECT_EQ(ask(patched(16, 9999)), Result::OutOfBounds) << "the identifier's offset";
    target = address("1:1");
    EXPECT_EQ(ask(statusRequest()), Result::SendFailed);
    EXPECT_EQ(net->datagramsSent, 0u);
}

TEST_F(Translator, WrongAnswersGiveTheirCodes) {
    const std::pair<Result, void (*)(SnmpMessage&)> cases[] = {
        {Result::NoSuchName, [](SnmpMessage& m) { m.errorStatus = 2; }},
        {Result::GenErr, [](SnmpMessage& m) { m.errorStatus = 206; }},
        {Result::WrongObject, [](SnmpMessage& m) { m.bindings.clear(); }},
        {Result::NotAnObjectEntry, [](SnmpMessage& m) { m.bindings.push_back(m.bindings[0]); }},
        {Result::WrongObject, [](SnmpMessage& m) { m.bindings[0].name[5] = 9; }},
        {Result::NameTooShort, [](SnmpMessage& m) { m.bindings[0].name.resize(3); }},
        {Result::WrongInstance, [](SnmpMessage& m) { m.bindings[0].name.back() = 1; }},
        {Result::WrongType, [](SnmpMessage& m) { m.bindings[0].value = {SnmpTag{0x46}}; }},
        {Result::TimedOut, [](SnmpMessage& m) { ++m.requestId; }},
        {Result::TimedOut, [](SnmpMessage& m) { m.type = PduType::Get; }},
    };
    for (const auto& [result, change] : cases) {
        tamper = [change = change](SnmpMessage& answer) { return change(answer), true; };
        EXPECT_EQ(ask(statusRequest()), result);
    }
    EXPECT_EQ(xltrCounters().unmatchedAnswers, 1u);
    EXPECT_EQ(xltrCounters().foreignPackets, 1u);
    tamper = nullptr;
    EXPECT_EQ(ask(makeServiceRequest(ServiceStatus, {}, 80, 79)), Result::OutOfBounds);
}

TEST_F(Translator, TimeOutsCountTicks) {
    agent.setSilent(true);
    for (const auto& [timeoutMs, expected] : {std::pair(0, 1200ms), {1000, 1200ms}, {10000, 10400ms}}) {
        const Millis start = now();
        EXPECT_EQ(ask(statusRequest(timeoutMs)), Result::TimedOut);
        EXPECT_EQ(now() - start, expected);
    }
}

TEST_F(Translator, DuplicatesAndTheHundredAndFirstAreRefusedAndAStopFreesTheRest) {
    agent.setSilent(true);
    submit(statusRequest(9000, 500));
    EXPECT_EQ(ask(statusRequest(9000, 500)), Result::Duplicate);
    for (int i = 0; i < 99; ++i)
        submit(statusRequest(9000));
    EXPECT_EQ(ask(statusRequest()), Result::TableFull);
    submit(statusRequest()); // Still queued at the stop.
    iXltrStop();
    EXPECT_TRUE(liveBlocks().empty());
    EXPECT_FALSE(isWindow(window));
}

TEST_F(Translator, WorkThatArrivesWhileBusyIsRefusedAndNoDatagramIsLost) {
    submit(statusRequest(5000));
    dispatchMessage(*peekMessage());
    sleepFor(10ms); // The answer has come and is announced.
    const MSG announcement = *peekMessage(window, WM_XLTR_WS_PKTRCVD);
    bool nested = false;
    net->tap = [&](auto&) {
        if (!std::exchange(nested, true)) {
            dispatchMessage(announcement);
            submit(statusRequest());
            dispatchMessage(*peekMessage(window, WM_XLTR_REQUEST));
        }
        return false;
    };
    submit(statusRequest(5000));
    for (const Result expected : {Result::Busy, Result::Success, Result::TimedOut})
        EXPECT_EQ(headerOf(reply()).result, expected);
    EXPECT_EQ(xltrCounters().refusedEvents, 2u);
}

TEST_F(Translator, AHandedOverPacketIsFreedAndALockLeftOnItIsLogged) {
    sendMessage(window, WM_XLTR_PKT_BLOCK, 3000, globalAlloc(3000));
    EXPECT_FALSE(fileExists("xltrlog.err"));
    const Locked stillLocked(globalAlloc(10));
    sendMessage(window, WM_XLTR_PKT_BLOCK, 500, stillLocked.handle());
    EXPECT_THAT(*readTextFile("xltrlog.err"),
                testing::MatchesRegex("XLTR: Memory lock/unlock problem.\n.{24}\n\n"));
}

TEST_F(Translator, AnInlineGetNextDescribesWhatCameBack) {
    agent.set("1.3.9.1.5.1=text:ab");
    Bytes form = TemplateBuilder(Operation::GetNext, 80)
                     .object(Indexed, column, Type::Integer, 0, 4)
                     .add({Index}, Oid{5})
                     .bytes();
    GlobalBlock block = makeServiceRequest(inlineTemplateBit, form, 0, 80);
    EXPECT_EQ(ask(block), Result::Success);
    EXPECT_EQ(requests.at(0).bindings.at(0).name, (Oid{1, 3, 9, 1, 5}));
    EXPECT_EQ(dataOf(block, 14, 10), hex("0300 3800 0300 0000 0500"));
    EXPECT_EQ(dataOf(block, 0x38, 14), hex("0600 0100 0300 0900 0100 0500 0100"));
    EXPECT_EQ(toBytes(GlobalBlock(headerOf(block).valueBlock).lock().bytes().first(5)), hex("0200 6162 00"));
}

TEST_F(Translator, EveryBlockComesBackOnceOnABadNetwork) {
    for (int row = 1; row <= 5; ++row)
        agent.set(fmt::format("@10.0.1.{0} kxRingTopAddr=10.0.1.{0} kxRingTopFlag=1", row));
    net->conditions = {.loss = 0.2, .duplication = 0.3, .jitter = 900ms};
    std::map<uint16_t, int> replies;
    for (int round = 0; round < 20; ++round) {
        for (int i = 0; i < 60; ++i)
            submit(i % 2 ? statusRequest(1000) : makeServiceRequest(ServiceRingTopology, {}, 7015, 7015));
        runFor(1s);
    }
    while (const auto message = client.await(WM_XLTR_RESPONSE, 1min)) {
        const GlobalBlock block(message->lParam);
        ++replies[headerOf(block).requestId];
        if (headerOf(block).service == ServiceRingTopology && headerOf(block).result == Result::Success) {
            EXPECT_EQ(dataOf(block, 22, 2), hex("0500"));
        }
    }
    EXPECT_EQ(replies.size(), 1200u);
    EXPECT_THAT(replies, testing::Each(testing::Pair(testing::_, 1)));
}

}
}
