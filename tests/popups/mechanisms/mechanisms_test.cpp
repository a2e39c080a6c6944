// The three kinds of popup, from PANELKIT's exports to what their windows show.
#include "popups/mechanisms/mechanisms.h"
#include "popups/mechanisms/presentation.h"
#include "popups/paneld/paneld.h"
#include "services/devdb/agntbook.h"
#include "services/devdb/unitrecs.h"
#include "simnet/agents.h"
#include "simnet/hubs.h"
#include "support/snmp_peers.h"
#include "support/widgets.h"
#include "translator/translator.h"

namespace norvessa::test {
namespace {

using namespace mechanisms;
using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;

// Shared setup for the popup tests. It registers what a popup needs but starts no PANELD itself.
// The helpers find the popup by window class, so a test keeps one popup open at a time.
class Popups : public DesktopTest {
protected:
    explicit Popups(Backend backend = Backend::Simulated) : DesktopTest(backend) {
        registerTranslatorModules();
        registerPopupMechanisms();
        registerProgram(paneld::paneldProgram());
    }

    static HWND window() { return findWindowByClass(popupWindowClass); }
    // Dereferences the lookup unchecked, so call it, and shown() with it, only while a popup
    // window exists.
    static const Popup& popup() { return *Popup::of(window()); }
    /// Also paints the window, for the sanitizers' sake.
    static std::vector<std::string> shown() {
        ui::widgetOf(window())->grab();
        std::vector<std::string> texts;
        // A line without a value stands as its bare label, such as "eth0"; one with a value
        // becomes "Status=up".
        for (const Line& line : linesOf(popup()))
            texts.push_back(line.text.empty() ? line.label : line.label + "=" + line.text);
        return texts;
    }
    int32_t openGeneric(const tagNETADDR& device, std::string_view title, int16_t interval = 0) {
        tagGENERICPOPUP record{.hwndOwner = owner.window, .naDevice = device, .iInterval = interval};
        record.szTitle = title;
        return ICREATEGENERICPOPUP(&record);
    }
    int32_t openActivity(const tagNETADDR& device) {
        const tagACTIVITYPOPUP record{.hwndOwner = owner.window, .naDevice = device};
        return ICREATEACTIVITYPOPUP(&record);
    }
    /// Not the maker's. Its input counter wraps after about 25 seconds.
    simnet::Device& addRouter(std::string_view at = "10.0.2.1") {
        // The counter starts 3125000 below 2^32. At 125000 octets a second it wraps after 3125000
        // / 125000 = 25 seconds.
        simnet::Device& router = agents.add(address(at), "ifInOctets.1=4291842296");
        simnet::fillSystem(router, "gate", "A router");
        simnet::addInterface(router, {.octetsInPerSecond = 125000, .octetsOutPerSecond = 2500, .swing = 0});
        return router;
    }

    simnet::Agents agents;
    Mailbox owner;
    // 125000 octets a second are 1 Mbit/s, which is 10.0% of a 10 Mbit/s line; 2500 octets are 20
    // kbit/s, or 0.2%.
    const std::vector<std::string> routerTraffic{"eth0", "Octets In=125 kB/s (10.0%)",
                                                 "Octets Out=2.5 kB/s (0.2%)"};
};

TEST_F(Popups, AGenericPopupShowsWhatItsTitleAsksFor) {
    const tagNETADDR ethernet = address("10.0.1.1"), ring = address("10.0.1.2"), router = addRouter().address;
    simnet::fillHub(agents.add(ethernet), "M3E", "first", {});
    simnet::fillHub(agents.add(ring), "M3R", "second", {});
    const std::tuple<tagNETADDR, std::string, std::vector<std::string>> cases[] = {
        {router, "Identify", {"Name=gate", "Description=A router"}},
        {router, "Status", {"Name=gate", "eth0", "Status=up"}},
        {router, "MAC Frame", {"10.0.2.1 does not give these values"}},
        {ethernet, "Status", {"Fan=ok", "Channel A"}},
        {ethernet, "Diagnostic", {"Late Collisions=0", "Errors In=0"}},
        {ethernet, "Profile", {"Slots=12", "Backplane Revision=C", "MAC Address=02000A000101"}},
        {ring, "Diagnostic", {"Ring State=normal"}},
        {ring, "MAC Frame", {"Beacon=0"}},
    };
    for (const auto& [device, title, expected] : cases) {
        // The title selects the values, and the same title gives different lines on different
        // devices. "Status" lists interfaces for the router but fan and channels for the Ethernet
        // hub.
        const int32_t handle = openGeneric(device, title, title == "Identify" ? -1 : 0);
        ASSERT_GT(handle, 0);
        runFor(1s);
        EXPECT_EQ(windowTitle(window()), title + " - " + device.text());
        EXPECT_THAT(shown(), IsSupersetOf(expected));
        // The popup must go before the next case opens one, or window() could find the old window.
        EXPECT_EQ(IDESTROYPOPUP(handle), 0);
    }
    const int32_t handle = openGeneric(ethernet, "Diagnostic");
    // Options take the low word of the handle, not the whole handle. This one turns the totals of
    // a Diagnostic popup into rates, which need two samples, hence the longer run below.
    ISETGENERICOPTION(lowWord(handle), 1);
    runFor(12s);
    EXPECT_THAT(shown(), Contains("Good Frames=310.0/s"));
}

TEST_F(Popups, RatesSurviveAWrapButNotSilenceOrARestart) {
    simnet::Device& router = addRouter();
    ASSERT_GT(openActivity(router.address), 0);
    runFor(5s);
    // Four polls after the first five seconds reach to 45 seconds, so the input counter wraps in
    // between and the text must not change.
    for (int poll = 0; poll < 4; ++poll) {
        runFor(10s);
        EXPECT_EQ(shown(), routerTraffic);
    }
    // Without its refresh function the device's counters stand still. The output counter then
    // falls to 5, which as a wrap would mean an impossible burst, so the popup drops the old
    // sample and measures anew.
    router.refresh = nullptr;
    router.set("ifOutOctets.1=5");
    runFor(10s);
    EXPECT_THAT(shown(), Contains("Octets Out=measuring..."));
    router.setSilent(true);
    runFor(20s);
    EXPECT_THAT(shown(), ElementsAre("10.0.2.1 does not answer"));
    EXPECT_EQ(ui::itemText(window(), statusControl), "10.0.2.1 does not answer");
    router.setSilent(false);
    // Long enough for two fresh samples after the silence. The counters are still frozen, so the
    // rate comes back as zero and not as "measuring...".
    runFor(30s);
    EXPECT_THAT(shown(), Contains("Octets In=0 B/s (0.0%)"));
    // Closing the server behind the popup's back: the popup has to notice by itself that no more
    // polls will come.
    sendMessage(findWindowByTitle(popupServerTitle), WM_CLOSE);
    runFor(3s);
    EXPECT_THAT(shown(), ElementsAre("Polling has stopped"));
}

TEST_F(Popups, RatesSurviveAWrapOnALineThatCarriesMoreThanItsSpeed) {
    simnet::Device& router = addRouter();
    // 1 Mbit/s on a line declared as 9600 bit/s is about 104 times its speed. A wrap must
    // therefore not be mistaken for a restart merely because the rate exceeds ifSpeed.
    router.set("ifSpeed.1=9600");
    ASSERT_GT(openActivity(router.address), 0);
    runFor(5s);
    for (int poll = 0; poll < 4; ++poll) {
        runFor(10s);
        EXPECT_THAT(shown(), Contains(testing::StartsWith("Octets In=125 kB/s")));
    }
}

TEST_F(Popups, TheOwnerHidesPlacesAndRecallsAPopupAndFindsItsEntries) {
    const tagRECORDERPOPUP record{.hwndOwner = owner.window, .naDevice = addRouter().address};
    const int32_t handle = ICREATERECORDERPOPUP(&record);
    const tagPOPUPRECT rect{40, 20, 90, 60};
    EXPECT_EQ(ISETOWNERRECT(handle, true, &rect), 0);
    // The popup is placed at the lower left corner of the owner's rectangle: left 40, bottom 60.
    EXPECT_EQ(ui::widgetOf(window())->pos(), QPoint(40, 60));
    EXPECT_EQ(ISHOWPOPUP(handle, false), 0);
    // The right edge, 90, lies outside the rectangle, so this click is not taken and the popup
    // stays hidden. At 89 the click counts and brings it back.
    EXPECT_EQ(IOWNERMOUSEDOWN(handle, 90, 30), 0);
    EXPECT_FALSE(ui::widgetOf(window())->isVisible());
    EXPECT_EQ(IOWNERMOUSEDOWN(handle, 89, 30), 1);
    EXPECT_TRUE(ui::widgetOf(window())->isVisible());

    ASSERT_TRUE(setObjectName(DevDb(), record.naDevice, KindBox, "Gateway"));
    // The name is stored first and announced afterwards. The title is checked without letting time
    // pass, so the server must hand the news on while it handles this message.
    sendMessage(findWindowByTitle(popupServerTitle), WM_QNDX_DB_CHANGE, KindBox,
                lFindDescRec(DevDb(), record.naDevice));
    EXPECT_EQ(windowTitle(window()), "Recorder - Gateway");

    EXPECT_EQ(ISETAPPLDATA(handle, 77), 0);
    // Entry number 0 means the entry is found by its application data: 78 matches nothing and is
    // refused, 77 matches.
    EXPECT_LT(IDELETEENTRY(handle, 0, 78), 0);
    EXPECT_EQ(IDELETEENTRY(handle, 0, 77), 0);
    EXPECT_EQ(window(), 0) << "that was its last entry";
}

TEST_F(Popups, ARecorderKeepsAHistoryWithGapsForEachEntry) {
    simnet::Device& router = addRouter();
    tagRECORDERPOPUP record{.hwndOwner = owner.window, .naDevice = router.address, .wAuxInput = 2};
    const int32_t handle = ICREATERECORDERPOPUP(&record);
    record.naDevice = addRouter("10.0.2.2").address;
    record.abLocator.lIndex = 1;
    // Adding to an open recorder gives back the handle of that same popup, now with a second
    // entry.
    ASSERT_EQ(IADDRECORDERPOPUP(&record, lowWord(handle)), handle);
    EXPECT_EQ(ISETALARM(handle, 2, 0, 100000), 0);
    runFor(5min);
    router.setSilent(true);
    runFor(20s);
    shown();
    // A reference into the first entry, so it must not be used once that entry is deleted further
    // down.
    const auto& history = popup().entries()[0].history();
    EXPECT_NEAR(history.size(), 12, 1);
    EXPECT_NEAR(history.front().rates.at(0), 125000, 100);
    // An unanswered poll is kept as a sample without rates, which makes the gap in the curve. The
    // second entry goes on undisturbed.
    EXPECT_TRUE(history.back().rates.empty());
    EXPECT_NEAR(popup().entries()[1].history().back().rates.at(1), 2500, 2);
    // Input runs at 125000 throughout, above the limit of 100000, yet the alarm sounds once and
    // not at every sample.
    EXPECT_EQ(boxes->beeps, 1);

    // The top of the scale leaves room above the peak of 125000. The option changes the scale at
    // once, without waiting for a poll.
    EXPECT_EQ(scaleOf(popup()).high, 200000);
    ISETRECORDEROPTION(lowWord(handle), 1);
    EXPECT_EQ(scaleOf(popup()).high, 20000);
    EXPECT_EQ(IDELETEENTRY(handle, 1, 0), 0);
    EXPECT_EQ(windowTitle(window()), "Recorder - 10.0.2.2");
    destroyWindow(window());
    EXPECT_EQ(IADDRECORDERPOPUP(&record, lowWord(handle)), PopupRefused);
}

TEST_F(Popups, PollingEndsHoweverThePopupGoes) {
    const simnet::Device& router = addRouter();
    // The order matters: destroying the owner window comes last because the other endings still
    // open their popup with it.
    const std::function<void()> endings[] = {
        [] { ui::widgetOf(window())->close(); }, [&] { VDESTROYACTIVITYPOPUPS(owner.window); },
        [] { VFREEPOPUPDLLEX(PopupActivity); }, [&] { destroyWindow(owner.window); }};
    for (const auto& end : endings) {
        ASSERT_GT(openActivity(router.address), 0);
        runFor(1s);
        end();
        // Counted right after the ending, so a single poll sent in the next 30 seconds would show.
        const size_t seen = router.requestsSeen;
        runFor(30s);
        EXPECT_EQ(window(), 0);
        EXPECT_EQ(router.requestsSeen, seen);
    }
}

TEST_F(Popups, APopupEndsWithTheTaskThatOpenedIt) {
    const simnet::Device& router = addRouter();
    // The owner window belongs to the new task, which returns as soon as the popup is open. The
    // popup must not outlive it and go on to poll.
    startTask("client", [&] {
        const tagACTIVITYPOPUP record{.hwndOwner = createWindow({}), .naDevice = router.address};
        EXPECT_GT(ICREATEACTIVITYPOPUP(&record), 0);
        return 0;
    });
    runFor(30s);
    EXPECT_EQ(router.requestsSeen, 1u) << "only the identification";
}

TEST_F(Popups, ATableThatArrivesInPartsShowsEachInterfaceOnce) {
    simnet::Device& router = addRouter();
    // Rows 2 to 300 join the router's own interface 1, which makes 300. Parts of a long reply can
    // share a row, and such a row must not be counted twice.
    for (int index = 2; index <= 300; ++index)
        router.set("@" + std::to_string(index) + " ifIndex=" + std::to_string(index) +
                   " ifDescr=port ifSpeed=0 ifInOctets=0 ifOutOctets=0");
    ASSERT_GT(openActivity(router.address), 0);
    runFor(5s);
    EXPECT_EQ(popup().entries()[0].items().size(), 300u);
}

// Runs the same setup on the real backend, against a real snmpd.
struct RealPopups : Popups {
    RealPopups() : Popups(Backend::Real) {}
};

TEST_F(RealPopups, AnActivityPopupShowsTheLoopbackTrafficOfSnmpd) {
    // The namespace has to be entered before snmpd starts, so that both ends use the same
    // loopback.
    ASSERT_TRUE(enterNetworkNamespace());
    const Snmpd snmpd;
    const int32_t handle = openActivity(address("127.0.0.2"));
    ASSERT_GT(handle, 0);
    EXPECT_TRUE(eventually(
        [&] {
            // Asks for a poll on every try instead of waiting for the interval. A rate needs two
            // answers, and the requests themselves are the traffic that "lo" counts.
            ICOMMANDPOPUP(handle, PopupPollNow);
            const std::vector<Line> lines = linesOf(popup());
            return lines.size() >= 3 && lines[0].label == "lo" && lines[1].rate > 0 && lines[2].rate > 0;
        },
        60s));
}

}
}
