// NODEDIAG's command line, and its views against simulated hubs and snmpd.
#include "platform/clock.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "popups/nodediag/listing_view.h"
#include "popups/nodediag/nodediag.h"
#include "popups/nodediag/options.h"
#include "services/devdb/agntbook.h"
#include "services/devdb/unitrecs.h"
#include "simnet/agents.h"
#include "simnet/hubs.h"
#include "support/snmp_peers.h"
#include "support/widgets.h"
#include "translator/translator.h"

#include <QListWidget>

namespace norvessa::test {
namespace {

using namespace nodediag;
using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;
using testing::IsSupersetOf;
using testing::StartsWith;
using Texts = std::vector<std::string>;

// A locally administered address whose last digit tells the stations apart; sortBy() relies on
// that digit.
constexpr MacAddress mac(uint8_t last) {
    return {2, 0, 0, 0, 0, last};
}

// Gives nothing when the line is refused, so a test can check for refusal or go straight to the
// value.
std::optional<Options> parse(std::string_view line) {
    Options options;
    return parseCommandLine(splitCommandLine(line), options) ? std::optional(options) : std::nullopt;
}

TEST(NodediagOptions, AreRecognisedOnlyAtTheStartOfAWord) {
    // The "-s" inside "my-secret9" must not be read as a slot, so bSlot stays 0. A value may
    // follow its letter directly or after a space, and the address of -i is stored in the locator,
    // apart from that of -n.
    const Options options = parse("-r my-secret9 /ShowNode -n 10.0.1.1 -t7 -b -i10.0.0.9").value();
    EXPECT_EQ(options.community, "my-secret9");
    EXPECT_EQ(options.locator.bSlot, 0);
    EXPECT_EQ(options.timeoutSeconds, 7);
    EXPECT_EQ(options.locator.naAddress, address("10.0.0.9"));
    EXPECT_TRUE(options.outOfBand);
    // "/EchoTest" follows -r directly, so it is the community and not a second view.
    EXPECT_EQ(parse("/ShowNode -n10.0.1.1 -r/EchoTest")->view, ViewKind::Nodes);
    EXPECT_TRUE(parse("/ConcProfile -n10.0.1.1 -p3"));
    // Among the refused lines are a view without a device, a port without a slot for /ShowNode,
    // slot 256, which is beyond a byte, a MAC address of 11 digits instead of 12, and an NMM
    // profile without its slot.
    for (const char* line :
         {"", "/EchoTest", "/ShowNode -n10.0.1.1 -p3", "/ShowNode -n10.0.1.1 -s256",
          "/EchoTest -n10.0.1.1 -m02000000000", "/EchoTest -n10.0.1.1 -ihub", "/NMMProfile -n10.0.1.1",
          "/NodeProfile -n10.0.1.1 -m020304000000", "/ShowNode -n10.0.1.1 -x", "/ShowNode -n10.0.1.1 -q7",
          "/ShowNode -n10.0.1.1 extra"})
        EXPECT_FALSE(parse(line)) << line;
}

TEST(NodediagOptions, ASourceIndicatorIsANumberOrACode) {
    const std::pair<std::string, int32_t> cases[] = {{"1s0p", 102005},   {"12345", 12345},  {"207I", 207009},
                                                     {"3A0123", 300123}, {"1S012", 102000}, {"4P", 405000},
                                                     {"S1", 0},          {"-12X", -12}};
    // "12345" is taken as a plain number, and "-12X" as far as its digits go. "S1" starts with no
    // digit and gives 0. The result is compared as a signed number because of -12.
    for (const auto& [code, value] : cases)
        EXPECT_EQ(int32_t(parse("/RingProfile -n10.0.1.1 -S " + code + " -s2 -p5 -I9")->locator.lSrcInd),
                  value)
            << code;
}

// Runs NODEDIAG as a task of its own and reads its window. After show(), window, lines() and
// listing() refer to the instance started last.
class NodediagRun : public DesktopTest {
protected:
    explicit NodediagRun(Backend backend = Backend::Simulated) : DesktopTest(backend) {
        registerTranslatorModules();
        registerProgram(nodediagProgram());
    }

    /// Starts another instance, waits until it shows its result or ends, and gives its lines.
    Texts show(const std::string& commandLine) {
        // Forgets the message boxes of earlier runs, so that a test checks those of this command
        // line alone.
        boxes->shown.clear();
        const TaskId task = winExec("nodediag " + commandLine);
        window = 0;
        // Earlier instances may still be open with windows of the same class, so the task has to
        // match too. If the program ended at once, window stays 0.
        for (const HWND candidate : enumWindows())
            if (windowTask(candidate) == task && windowClass(candidate) == windowClassName)
                window = candidate;
        // Either the task has ended, as after an error, or its listing exists and its state box,
        // if it has one, is no longer waiting. The window may vanish meanwhile, so the listing is
        // looked up afresh at every check.
        pumpUntil(
            [&] {
                const Listing* const shown = listingOf(window);
                return !isTask(task) ||
                       (shown && !(shown->stateBox && shown->stateBox->state == StateBox::Waiting));
            },
            5min);
        settle();
        return lines();
    }
    Texts lines() const { return ui::listItems(window, listControl); }
    // Valid only while the window lives: after a run that ended with an error there is no listing
    // to refer to.
    const Listing& listing() const { return *listingOf(window); }

    HWND window = 0;
};

class Nodediag : public NodediagRun {
protected:
    Nodediag() {
        // The three hubs get the same stations, given as slot, port, MAC address and network
        // address. The second has an IPX address and the third none, so the views must cope with
        // both.
        const std::vector<simnet::Station> stations{{3, 2, mac(1), address("10.0.1.20")},
                                                    {2, 10, mac(2), address("0000BEEF:020000000002"), true},
                                                    {3, 9, mac(3)}};
        simnet::fillHub(ethernet, "M3E", "first", stations);
        simnet::fillHub(ring, "M3R", "second", stations);
        simnet::fillHub(agents.add(address("10.0.1.3")), "M9RX", "third", stations);
    }

    /// Clicks along the header until that column sorts, and gives the last digit of each line's MAC address.
    std::string sortBy(size_t column) {
        QWidget* const widget = ui::widgetOf(window);
        // Column borders are not known here, so it right-clicks every 8 pixels until the listing
        // reports the wanted column, counted from 0. If that column sorts already, nothing is
        // clicked. If none is found, the lines keep their last order.
        for (int x = 0; listing().sortColumn != column && x < widget->width(); x += 8) {
            QTest::mouseClick(widget, Qt::RightButton, {}, {x, 6});
            settle();
        }
        std::string order;
        // The MAC address comes first in a line and has 12 digits, so its last one is at index 11.
        for (const std::string& line : lines())
            order += line[11];
        return order;
    }

    simnet::Agents agents;
    simnet::Device& ethernet = agents.add(address("10.0.1.1"));
    simnet::Device& ring = agents.add(address("10.0.1.2"));
};

TEST_F(Nodediag, TheNodeTableJoinsAddressesAndPortsAndCanBeNarrowed) {
    // The first row turns the station in slot 3, port 9 into an intruder. The second gives it a
    // network address of type "other", which the view shows as N/A.
    ethernet.set("@3.9.2.0.0.0.0.3 kxEnetNodeAuthStatus=intruder\n"
                 "@2.0.0.0.0.3 kxEnetHostNetAddress=0A000001 kxEnetHostAddrType=other "
                 "kxEnetHostMacAddress=020000000003");
    EXPECT_THAT(show("/ShowNode -n10.0.1.1"),
                ElementsAre("020000000001\t3\t2\t10.0.1.20\tactive\tauthorized",
                            "020000000002\t2\t10\t0000BEEF:020000000002\tactive\tauthorized",
                            "020000000003\t3\t9\tN/A\tactive\tintruder"));
    // Ports sort as numbers: 2, 9, 10 gives stations 1, 3, 2. As text, 10 would come first.
    EXPECT_EQ(sortBy(2), "132");
    EXPECT_EQ(sortBy(3), "312");
    // After the sort by address, row 2 is station 2, the one the fixture marks with true, and row
    // 0 is station 3. Going back to row 0 must clear the remark.
    for (const int row : {2, 0}) {
        ui::findControl<QListWidget>(window, listControl)->setCurrentRow(row);
        settle();
        EXPECT_EQ(listing().remark, row == 2 ? "Interconnect Port" : "");
    }
    // show() replaces window with every run, so the first instance is kept here to prove that
    // later ones leave it alone.
    const HWND first = window;
    EXPECT_EQ(show("/ShowNode -n10.0.1.1 -s3").size(), 2u);
    EXPECT_THAT(show("/ShowNode -n10.0.1.2 -s3 -p2"), ElementsAre("020000000001\t3\t2"));
    EXPECT_THAT(listing().statusFields, IsSupersetOf({"1 Nodes", "Slot 3 Port 2"}));
    EXPECT_EQ(windowTitle(first), "Show Node - 10.0.1.1");
    // A broadcast reaches every instance still open, and afterwards no task of that name may be
    // left.
    postMessage(HWND_BROADCAST, WM_QNDX_SYSTEM_SHUTDOWN);
    settle();
    EXPECT_EQ(findTask("nodediag"), 0);
}

TEST_F(Nodediag, AFullHubIsListedWhole) {
    std::vector<simnet::Station> stations;
    // 12 slots of 72 ports give 864 stations. Slot and port form the last two bytes of the MAC
    // address, so no two rows are equal, although the network address is the same throughout.
    for (uint8_t slot = 1; slot <= 12; ++slot)
        for (uint8_t port = 1; port <= 72; ++port)
            stations.push_back({slot, port, {2, 0, 0, 0, slot, port}, address("10.0.1.20")});
    simnet::fillHub(agents.add(address("10.0.1.5")), "M3E", "full", stations);
    simnet::fillHub(agents.add(address("10.0.1.6")), "M3R", "full", stations);
    for (const char* line : {"/ShowNode -n10.0.1.5", "/IsoDiagnostic -n10.0.1.6"}) {
        EXPECT_EQ(show(line).size(), stations.size()) << line;
        EXPECT_EQ(boxes->texts(), Texts());
    }
}

TEST_F(Nodediag, DiagnosticsAreTotalledAndSortedAsNumbers) {
    // The ring views take their title from the name of the segment and fall back on the address
    // when it has none.
    ASSERT_TRUE(setObjectName(DevDb(), ring.address, KindSegment, "Upper ring"));
    // The totals are 3 + 0 + 12 + 0 + 1 = 16 for the non-isolating errors, and twice 4294967295
    // plus 10 + 0 + 1 = 8589934601 for the isolating ones. The latter does not fit in 32 bits, so
    // the sum has to be wider than the counters.
    ring.set(
        "@2.0.0.0.0.1 kxTrNonIsoLostFrames=3 kxTrNonIsoCongestionErrors=0 kxTrNonIsoCopyErrors=12 "
        "kxTrNonIsoFrequencyErrors=0 kxTrNonIsoTokenErrors=1\n"
        "@2.0.0.0.0.1 kxTrIsoLineErrors=4294967295 kxTrIsoInternalErrors=4294967295 kxTrIsoBurstErrors=10 "
        "kxTrIsoAriFciErrors=0 kxTrIsoAbortTransErrors=1\n"
        "kxTrIsoBurstErrors.2.0.0.0.0.2=100 kxTrIsoBurstErrors.2.0.0.0.0.3=9");
    EXPECT_THAT(show("/NonIsoDiagnostic -n10.0.1.2"),
                Contains("020000000001\t020000000003\t3\t0\t12\t0\t1\t16"));
    EXPECT_THAT(show("/IsoDiagnostic -n10.0.1.2").at(0), EndsWith("\t10\t0\t1\t8589934601"));
    EXPECT_EQ(windowTitle(window), "Isolating Diagnostics - Upper ring");
    // Burst errors of 9, 10 and 100 put the stations in the order 3, 1, 2; as text, 9 would come
    // last.
    EXPECT_EQ(sortBy(4), "312");
    // Column 1 holds the neighbour in the ring. Station 1 follows station 3, which closes the
    // circle, so the neighbours 1, 2, 3 belong to stations 2, 3, 1.
    EXPECT_EQ(sortBy(1), "231");
}

TEST_F(Nodediag, TheRingProfileFindsTheTableOfItsHub) {
    // The two hub models answer to the same /RingProfile, and the listing must not depend on which
    // one was asked. The third line adds a source indicator, slot and port.
    for (const char* line :
         {"/RingProfile -n10.0.1.2", "/RingProfile -n10.0.1.3", "/M9RingProfile -n10.0.1.3 -S1S0P -s1 -p1"})
        EXPECT_THAT(show(line), ElementsAre("020000000001\tX\t-\t-\t-\t-", "020000000002\t-\tX\tX\t-\t-",
                                            "020000000003\t-\t-\t-\t-\tX"))
            << line;
    // Station 3 alone has an X in the last column. The other two are equal there, so their order
    // is left open.
    EXPECT_THAT(sortBy(5), StartsWith("3"));
}

TEST_F(Nodediag, ProfilesNameTheModelAndFormatTheirValues) {
    // The description is cut to 127 characters, and the empty location leaves a label without a
    // value.
    ethernet.set("sysDescr=" + std::string(200, 'x') + " sysLocation=");
    // The product number is shown in pairs of digits: 410142 becomes 41.01.42.
    ring.set("kxChassisEnetChannelAType=1 kxTrStationProductId.2.0.0.0.0.1=410142");
    setSetting(coreIni, "Norvessa", "Protocols", "IP,IPX");
    setSetting(coreIni, "DGLINK", "Peer", "10.0.0.9");
    simnet::fillHub(agents.add(address("0000BEEF:020000000009")), "M3E", "fourth", {});
    // The physical drop of station 1 combines its slot 3 and port 2 into 00000302. Station 2 keeps
    // the product name that the simulated hub gave it, since just the number of station 1 was
    // replaced.
    const std::tuple<std::string, std::string, Texts> cases[] = {
        {"/NMMProfile -n0000BEEF:020000000009 -s1", "M300-E NMM", {"IPX Address\t0000BEEF:020000000009"}},
        {"/ShowProfile -n10.0.1.1",
         "M300-E Concentrator",
         {"Backplane Revision\tC", "Location", "Description\t" + std::string(127, 'x')}},
        {"/NMMProfile -n10.0.1.1 -s1", "M300-E NMM", {"Software Version\t2.13", "IP Address\t10.0.1.1"}},
        {"/NMMProfile -n10.0.1.2 -s1", "M300-RS NMM", {"Firmware Version\tD", "Functions\tREM, NM, "}},
        {"/HostProfile -n10.0.1.3 -s3", "M900-R Slot 3", {"Ports\t24"}},
        {"/NodeProfile -n10.0.1.2 -m020000000001",
         "M300-RS Node 020000000001",
         {"Product ID\t41.01.42", "Physical Drop\t00000302"}},
        {"/NodeProfile -n10.0.1.2 -m020000000002",
         "M300-RS Node 020000000002",
         {"Product ID\tRing adapter 16/4", "Microcode Level\t01.02.0A"}},
    };
    for (const auto& [line, title, expected] : cases) {
        ASSERT_THAT(show(line), IsSupersetOf(expected)) << line;
        EXPECT_EQ(listing().title, title);
    }
}

TEST_F(Nodediag, EveryViewReportsABadCommandLineSilenceAndErrors) {
    const std::string notEnough = "Can not collect enough information for popup display (DPNL-003)";
    ring.errorStatus = ErrorNoSuchName;
    for (const std::string view : {"/EchoTest", "/ShowProfile", "/ShowNode", "/IsoDiagnostic",
                                   "/NonIsoDiagnostic", "/RingProfile", "/M9RingProfile"}) {
        SCOPED_TRACE(view);
        show(view + " -nnowhere");
        EXPECT_THAT(boxes->texts(), ElementsAre("Invalid command line argument(s) (DPNL-002)"));
        // The echo test reports silence in its own window and not in a box, so the rest does not
        // apply to it.
        if (view == "/EchoTest")
            continue;
        // No agent has this address, so the request times out. The cause comes in a first box, and
        // the view's own failure in a second.
        show(view + " -n10.0.1.99");
        EXPECT_THAT(boxes->texts(), ElementsAre("Response time out for 10.0.1.99 (DPNL-012)", notEnough));
        show(view + " -n10.0.1.2");
        EXPECT_THAT(boxes->texts(), ElementsAre("Error communicating to 10.0.1.2 (DPNL-013)", notEnough));
        EXPECT_FALSE(isWindow(window));
    }
    // The boxes are those of the last run, /M9RingProfile, which shares its caption with the
    // ordinary ring profile.
    EXPECT_EQ(boxes->shown[0].caption, "Ring Profile - Error");
}

TEST_F(Nodediag, EmptyTablesAndForeignDevicesAreReported) {
    agents.add(address("10.0.1.4"), "sysObjectID=1.3.6.1.4.1.8072");
    // These hubs answer, but have no matching rows: an Ethernet hub has no ring tables, and no
    // station sits in slot 9. That gives one box, without the general failure that follows a
    // missing answer.
    const std::pair<std::string, std::string> cases[] = {{"/IsoDiagnostic -n10.0.1.1", "(DPNL-009)"},
                                                         {"/NonIsoDiagnostic -n10.0.1.1", "(DPNL-009)"},
                                                         {"/RingProfile -n10.0.1.1", "(DPNL-010)"},
                                                         {"/M9RingProfile -n10.0.1.3 -S7", "(DPNL-010)"},
                                                         {"/ShowNode -n10.0.1.2 -s9", "(DPNL-010)"}};
    for (const auto& [line, code] : cases) {
        EXPECT_EQ(show(line), Texts());
        EXPECT_THAT(boxes->texts(), ElementsAre(EndsWith(code))) << line;
    }
    show("/ShowNode -n10.0.1.4");
    EXPECT_THAT(boxes->texts(), ElementsAre(EndsWith("(DPNL-008)"), EndsWith("(DPNL-003)")));
}

TEST_F(Nodediag, OtherAgentErrorsAndAMissingTranslatorAreReported) {
    ring.errorStatus = ErrorGeneral;
    show("/ShowProfile -n10.0.1.2");
    EXPECT_THAT(boxes->texts(), Contains("Internal SNMP server response error for 10.0.1.2 (DPNL-014)"));
    // Comes last because the module stays away for the rest of the test, and every later run would
    // fail the same way.
    unregisterModule("pduforms");
    show("/EchoTest -n10.0.1.1");
    EXPECT_THAT(boxes->texts(), ElementsAre("Can not create SNMP server process (DPNL-005)"));
    EXPECT_FALSE(isWindow(window));
}

TEST_F(Nodediag, AFailingHostTableIsAskedForUntilTheDeadline) {
    // Requests for the host table alone get an error; the rest of the hub answers as usual, so the
    // view gets as far as joining the addresses.
    ethernet.intercept = [](const SnmpMessage& request, SnmpMessage& answer) {
        if (startsWith(request.bindings[0].name, simnet::oidOf("kxEnetHostNetAddress")))
            answer.errorStatus = ErrorGeneral;
        return true;
    };
    const Millis start = now();
    show("/ShowNode -n10.0.1.1 -t5");
    EXPECT_THAT(boxes->texts(), ElementsAre(EndsWith("(DPNL-003)")));
    // With a time-out of 5 seconds the view gives up after about 35, measured on the test's clock.
    EXPECT_NEAR((now() - start) / 1s, 35, 1);
    // More than 10 requests show that it keeps trying, fewer than 60 that it pauses between tries.
    EXPECT_THAT(ethernet.requestsSeen, testing::AllOf(testing::Gt(10u), testing::Lt(60u)));
}

TEST_F(Nodediag, AShutdownWhileItWaitsEndsItQuietly) {
    for (const std::string view : {"/EchoTest", "/RingProfile", "/ShowNode"}) {
        // Must be arranged before show(), which does not return until the run is over. After one
        // second the program still waits for the silent address, and it has to go without a box.
        callLater(1s, [] { postMessage(HWND_BROADCAST, WM_QNDX_SYSTEM_SHUTDOWN); });
        show(view + " -n10.0.1.99");
        EXPECT_EQ(findTask("nodediag"), 0);
        EXPECT_EQ(boxes->texts(), Texts());
    }
}

// The same runner on the real backend; it sets up no simulated hubs.
struct RealNodediag : NodediagRun {
    RealNodediag() : NodediagRun(Backend::Real) {}
};

TEST_F(RealNodediag, TheEchoTestSucceedsWithSnmpdAndFailsWithThreeOnSilence) {
    ASSERT_TRUE(enterNetworkNamespace());
    const Snmpd snmpd;
    EXPECT_THAT(show("/EchoTest -n127.0.0.2 -t30"), ElementsAre("Echo test succeeded."));
    // Nothing answers at this address. The failure ends up in the window, as a list line and a
    // state box with the text "3", and no message box appears.
    EXPECT_THAT(show("/EchoTest -n127.0.0.9 -t1"), ElementsAre("Echo test failed."));
    EXPECT_EQ(listing().stateBox->text, "3");
    EXPECT_EQ(ui::widgetOf(window)->width(), 300);
    EXPECT_EQ(ui::widgetOf(window)->grab().toImage().pixelColor(10, 166), QColor(Qt::red));
    EXPECT_EQ(boxes->texts(), Texts());
}

}
}
