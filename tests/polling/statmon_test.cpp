// STATMON on the virtual clock.
#include "platform/files.h"
#include "polling/polling_fixture.h"
#include "services/alerthub/alerthub.h"

namespace norvessa::test {
namespace {

using testing::HasSubstr;

// The address travels as a pointer to a local, which is sound because sendMessage() returns only
// after the window has handled the message.
bool reportedUp(const std::string& text) {
    tagNETADDR device = address(text);
    return sendMessage(findWindowByClass(pollWindowClass), polling::WM_POLL_IS_DEVICE_UP, 0,
                       toLParam(&device)) == 1;
}

TEST_F(Polling, AnOutageRaisesTrapsAndEventsBySnmpAndByEcho) {
    simnet::Device& hub = addPolled("10.0.1.1");
    simnet::Device& station = addPolled("10.0.1.2", 10, PollByEcho);
    Mailbox map;
    vRegisterTrapEvent(map.window, deviceDownEvent);
    start();
    runFor(30s);
    EXPECT_TRUE(reportedUp("10.0.1.1"));
    // Both devices are up after the first 30 seconds. The silent pass adds D and the second pass
    // adds U, which gives UDU for each.
    for (const bool silent : {true, false}) {
        hub.setSilent(silent);
        station.setSilent(silent);
        runFor(2min);
        EXPECT_EQ(reportedUp("10.0.1.2"), !silent);
    }
    EXPECT_EQ(traps, (decltype(traps){{"10.0.1.1", "UDU"}, {"10.0.1.2", "UDU"}}));
    // The window registered for the down event only, so the two recoveries bring nothing and there
    // is one event per device.
    ASSERT_EQ(map.received.size(), 2u);
    for (const MSG& event : map.received) {
        std::vector<std::string> names;
        iGetTrapEventNames(Locked(event.lParam).bytes(), names);
        EXPECT_THAT(names, testing::ElementsAre("SEGMAPRed"));
        EXPECT_TRUE(traps.contains(vGetTrapEventData(Locked(event.lParam).bytes()).text()));
        // The event arrives as a global block that the receiver has to free. The locks above are
        // temporaries and are gone by now.
        vFreeTrapEvent(event.lParam);
    }
}

TEST_F(Polling, ARepeatedPollThatNeverLeftDoesNotCountAsMissed) {
    // The exchange returns false once, which loses the first request, and true from then on. A
    // single U shows that the loss did not count towards an outage.
    addPolled("10.0.1.1").intercept = [lost = false](auto&&...) mutable { return std::exchange(lost, true); };
    const tagPOLLREQ off{addPolled("10.0.1.2").address}; // Its row makes the reload poll the other twice.
    ASSERT_TRUE(bPutPollRequests(DevDb(), 0, DBCHG_POLLOFF, {&off, 1}));
    start();
    runFor(1min);
    EXPECT_EQ(traps, (decltype(traps){{"10.0.1.1", "U"}}));
}

TEST_F(Polling, InitialTrapStatusHoldsUntilTheDatabaseChangesAndADeletedDeviceIsLeftAlone) {
    setSetting(coreIni, "poller", "Initial Trap Status", "1");
    setSetting(coreIni, "poller", "TraceLevel", "1");
    addPolled("10.0.1.1");
    const simnet::Device& deleted = addPolled("10.0.1.2");
    serve("10.0.2.1", models[0], {"10.0.2.1"});
    represent("10.0.2.1");
    start();
    runFor(1min);
    // Both the device and the NMM answer during this minute, but the setting holds back their
    // first traps.
    EXPECT_TRUE(traps.empty());
    ASSERT_TRUE(vDeleteDevByNetAddr(DevDb(), deleted.address));
    const size_t seen = deleted.requestsSeen;
    runFor(1min);
    EXPECT_EQ(traps, (decltype(traps){{"10.0.1.1", "U"}}));
    EXPECT_EQ(deleted.requestsSeen, seen);
    EXPECT_THAT(*readFile("STATMON.TRC"),
                AllOf(HasSubstr("+++ Statmon:10.0.1.1, intv=000a, Method=0000\n"),
                      HasSubstr("POLLER -- Received Del Dev"), Not(HasSubstr("tarmok"))));
}

TEST_F(Polling, EachTopologyFormatIsRegisteredAndWatchedEvenWhenSilentAtFirst) {
    const auto in = [](const Model& model, int host) {
        return fmt::format("10.0.{}.{}", model.number, host);
    };
    for (const Model& model : models) {
        // Model 15 starts silent, so its NMM has to be picked up later, when it begins to answer.
        serve(in(model, 1), model, {in(model, 1), in(model, 2)}).setSilent(model.number == 15);
        represent(in(model, 1));
    }
    agents[address("10.0.12.1")].set(
        "@10.0.12.1.10.0.12.7 kxM9EnetTopSegment=10.0.12.1 kxM9EnetTopAddr=10.0.12.7 "
        "kxM9EnetTopChassisType=22 kxM9EnetTopFlag=2");
    agents[address("10.0.1.1")].set(
        "@10.9.9.9 kxEnetTopAddr=10.9.9.9 kxEnetTopChassisType=2 kxEnetTopFlag=2");
    start();
    runFor(40s);
    EXPECT_TRUE(bHasDevNetAddr(DevDb(), address("10.0.18.2"))) << "mordex2 adds what the NMMs see";
    agents[address("10.0.15.1")].setSilent(false);
    runFor(2min);
    // Host 3 takes the place of host 2 in each table, so 2 must go down and 3 come up while the
    // NMM itself stays up.
    for (const Model& model : models)
        serve(in(model, 1), model, {in(model, 1), in(model, 3)});
    runFor(70s);
    for (const Model& model : models)
        EXPECT_EQ(traps[in(model, 1)] + "/" + traps[in(model, 2)] + "/" + traps[in(model, 3)], "U/UD/U")
            << model.number;
    // Five models with three hosts each make 15. Looking up a missing key would add it, but those
    // 15 are the only ones looked up, so any more would come from an address that should raise
    // nothing.
    EXPECT_EQ(traps.size(), 15u) << "an ignored chassis type and another network raise nothing";

    // Only the flag of a member that is already up changes, so F follows its U.
    agents[address("10.0.1.1")].set("kxEnetTopFlag.10.0.1.3=1");
    runFor(61s);
    EXPECT_EQ(traps["10.0.1.3"], "UF");
}

TEST_F(Polling, SilentNmmsAreReplacedThroughTheSweepAndUnlistedOnesDropped) {
    for (const std::string net : {"10.0.1.", "10.0.2."}) {
        for (const char* host : {"1", "2"})
            serve(net + host, models[0], {net + "1", net + "2"});
        represent(net + "1");
    }
    start();
    runFor(30s);
    for (const std::string net : {"10.0.1.", "10.0.2."}) {
        agents[address(net + "1")].setSilent(true);
        serve(net + "2", models[0], {net + "2"});
    }
    runFor(3min);
    for (const std::string net : {"10.0.1.", "10.0.2."})
        serve(net + "2", models[0], {net + "2", net + "3"});
    represent("10.0.2.1", DBCHG_DELETE);
    runFor(3min);
    EXPECT_EQ(traps, (decltype(traps){{"10.0.1.1", "UD"},
                                      {"10.0.1.2", "U"},
                                      {"10.0.1.3", "U"},
                                      {"10.0.2.1", "UD"},
                                      {"10.0.2.2", "U"}}));
}

TEST_F(Polling, AnHourWithFullTables) {
    const auto device = [](int i) { return fmt::format("10.1.0.{}", i + 1); };
    const auto member = [](int nmm, int host) { return fmt::format("10.2.{}.{}", nmm, host); };
    for (int i = 0; i < 250; ++i)
        addPolled(device(i), i % 2 ? 60 : 10);
    for (int nmm = 0; nmm < 80; ++nmm) {
        for (const int host : {1, 2})
            serve(member(nmm, host), models[nmm % 5], {member(nmm, 1), member(nmm, 2), member(nmm, 3)});
        represent(member(nmm, 1));
    }
    start();
    runFor(5min);
    // These are devices 1, 6, 11 and so on, none of which is silenced below. One lost request must
    // not bring a D.
    for (int i = 0; i < 250; i += 5) // One missed poll each.
        agents[address(device(i + 1))].intercept = [lost = false](auto&&...) mutable {
            return std::exchange(lost, true);
        };
    for (int round = 0; round < 5; ++round) {
        // NMMs 0 to 4 each lose host 3, one per round, which gives that host UD.
        serve(member(round, 1), models[round], {member(round, 1), member(round, 2)});
        for (const bool silent : {true, false}) {
            // Each round silences ten devices out of its own fifty, so after five rounds every
            // index divisible by 5 has had one outage.
            for (int i = round * 50; i < round * 50 + 50; i += 5)
                agents[address(device(i))].setSilent(silent);
            runFor(5min);
        }
    }
    agents[address(member(10, 1))].setSilent(true);
    // Host 2 takes over for NMM 10 and also brings in host 4. It uses models[0] because 10 % 5 is
    // 0, the model it was set up with.
    serve(member(10, 2), models[0], {member(10, 2), member(10, 3), member(10, 4)});
    runFor(5min);

    for (int i = 0; i < 250; ++i)
        EXPECT_EQ(traps[device(i)], i % 5 == 0 ? "UDU" : "U") << device(i);
    for (int nmm = 0; nmm < 80; ++nmm)
        EXPECT_EQ(traps[member(nmm, 1)] + "/" + traps[member(nmm, 3)], nmm < 5     ? "U/UD"
                                                                       : nmm == 10 ? "UD/U"
                                                                                   : "U/U")
            << nmm;
    EXPECT_EQ(traps[member(10, 4)], "U");
}

TEST_F(Polling, AFailedStartSaysWhy) {
    // The file exists but is no database, so opening it must fail. Calling main directly gives the
    // exit status and leaves the reason on the console.
    ASSERT_TRUE(replaceFile("devices.db", std::string(4096, 'x')));
    EXPECT_EQ(polling::statmonProgram().main({}), 1);
    EXPECT_THAT(console->errors, HasSubstr("device database"));
}

}
}
