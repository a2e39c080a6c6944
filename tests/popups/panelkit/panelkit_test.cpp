// PANELKIT and KINDPROB, with a mechanism library that only records its calls.
#include "platform/clock.h"
#include "platform/programs.h"
#include "popups/paneld/paneld.h"
#include "popups/panelkit/panelkit.h"
#include "services/mib/oidbase.h"
#include "shared/popup_server.h"
#include "simnet/agents.h"
#include "simnet/hubs.h"
#include "support/fixture.h"
#include "translator/translator.h"

#include <fmt/format.h>

namespace norvessa::test {
namespace {

using testing::ElementsAre;

struct Calls {
    tagPANELKIT request;
    std::vector<std::string> log;
    int16_t popups = 0;
    int16_t createResult = 0;
};

Calls& calls() {
    return desktopState<Calls>();
}

template <class... Arguments>
int16_t note(Arguments... arguments) {
    calls().log.push_back(fmt::format("{}", fmt::join(std::vector<int64_t>{arguments...}, " ")));
    return 7;
}

Module recordingLibrary(std::string_view name) {
    const auto create = +[](uint16_t id, HWND server, HGLOBAL block) {
        EXPECT_EQ(windowTitle(server), popupServerTitle);
        calls().request = *readBlock<tagPANELKIT>(block);
        note(id);
        calls().popups += calls().createResult >= 0;
        return calls().createResult;
    };
    return {name,
            {{"iXCreatePopup", create},
             {"iXGetCount", +[] { return calls().popups; }},
             {"iXDestroyPopup", +[](uint16_t) { return --calls().popups; }},
             {"vXOwnerDestroy", +[](HWND) { calls().popups = 0; }},
             {"iXChangeOption", &note<uint16_t, uint32_t, uint16_t>},
             {"iXSetZoomRange", +[](uint16_t id, uint32_t entry, const tagZOOMRANGE* range) {
                  return note(id, entry, range->wMin, range->wMax);
              }}}};
}

class Panelkit : public DesktopTest {
protected:
    Panelkit() {
        registerTranslatorModules();
        registerProgram(paneld::paneldProgram());
        for (const auto name : {"chartbox", "activity", "recorder"})
            registerModule(recordingLibrary(name));
        simnet::fillHub(agents.add(hub), "M3E", "hub", {});
    }

    int32_t createGeneric(const tagGENERICPOPUP& record) { return ICREATEGENERICPOPUP(&record); }

    const tagNETADDR hub = address("10.0.1.1");
    const tagNETADDR silent = address("10.0.1.99");
    simnet::Agents agents;
    Mailbox owner;
    const tagGENERICPOPUP generic{.hwndOwner = owner.window, .naDevice = hub};
    const tagPANELKIT& got = calls().request;
};

TEST_F(Panelkit, EachRecordIsConvertedAndCompleted) {
    tagGENERICPOPUP record = generic;
    record.wVariant = 2, record.wPlacement = 1, record.lMode = 1, record.wPlacementExtra = 1;
    record.abLocator = {.bSlot = 1, .bIndex = 4};
    EXPECT_EQ(createGeneric(record), PopupInvalid) << "that placement needs a rectangle";
    record.rcOwner = {0, 0, 10, 10};
    EXPECT_EQ(createGeneric(record), 1);
    EXPECT_EQ(+got.lOptions, 0x0F01000Au);
    EXPECT_EQ(+got.abLocator.lIndex, 4u);
    EXPECT_EQ(+got.abAgent.wAgentKind, 2);
    EXPECT_EQ(+got.abAgent.lAgentMibId, lFindMibId("BOX", "M3E"));
    EXPECT_EQ(got.szDeviceName.str() + got.szReadCommunity.str() + got.szWriteCommunity.str(),
              "10.0.1.1tarmokselvane");
    EXPECT_THAT((std::vector<int>{got.iInterval, got.wTimeout, got.wAuxValue, got.wZoomMax}),
                ElementsAre(10, 5, 10, 100));

    const tagACTIVITYPOPUP activity{.hwndOwner = owner.window, .naDevice = hub, .wAgentClass = 4};
    EXPECT_EQ(ICREATEACTIVITYPOPUP(&activity), 0x10002);
    EXPECT_EQ(+got.lOptions, 0x01004000u);
    EXPECT_EQ(+got.abAgent.wAgentKind, 7);

    const tagRECORDERPOPUP recorder{
        .hwndOwner = owner.window, .naDevice = hub, .iInterval = -5, .lZoomSelect = 1};
    EXPECT_EQ(ICREATERECORDERPOPUP(&recorder), 0x20003);
    EXPECT_EQ(IADDRECORDERPOPUP(&recorder, 3), 0x20003);
    EXPECT_EQ(+got.lOptions, 0x01008080u);
    EXPECT_THAT(
        (std::vector<double>{+got.adValues[11], 1.0 * got.iInterval, 1.0 * got.wZoomMax, 1.0 * got.wCount}),
        ElementsAre(10, 10, 10, 1));
    EXPECT_THAT(calls().log, ElementsAre("1", "2", "3", "3"));
}

TEST_F(Panelkit, APolledPopupNeedsAnIdentifiedAgent) {
    ASSERT_GT(createGeneric(generic), 0);
    tagGENERICPOPUP record{.hwndOwner = owner.window, .naDevice = silent};
    EXPECT_EQ(createGeneric(record), PopupAgentUnknown);
    record.abAgent.wAgentKind = AgentKindRouter;
    EXPECT_GT(createGeneric(record), 0);
    EXPECT_EQ(+got.abAgent.lAgentKey, 9999u);
    EXPECT_GT(createGeneric({.hwndOwner = owner.window, .naDevice = silent, .iInterval = -1}), 0);

    const size_t sent = net->datagramsSent;
    EXPECT_GT(createGeneric({.hwndOwner = owner.window, .naDevice = silent, .abAgent = {5, 0, 6}}), 0);
    EXPECT_EQ(net->datagramsSent, sent);

    agents.add(silent, "sysObjectID=1.3.6.1.4.1.8072.3.2.10");
    EXPECT_GT(createGeneric({.hwndOwner = owner.window, .naDevice = silent}), 0);
    EXPECT_EQ(+got.abAgent.lAgentMibId, lFindMibId("GENERIC", "Agent"));
}

TEST_F(Panelkit, FailuresGiveTheirCodesAndUseNoId) {
    for (const tagPANELKIT& request :
         {tagPANELKIT{.naDevice = hub}, tagPANELKIT{.hwndOwner = owner.window},
          tagPANELKIT{.hwndOwner = owner.window, .naDevice = hub, .wType = 10},
          tagPANELKIT{.hwndOwner = owner.window, .naDevice = hub, .lOptions = OptionUserData}})
        EXPECT_EQ(LCREATEPOPUP(&request, 0), PopupInvalid);
    const tagPANELKIT unconfigured{.hwndOwner = owner.window, .naDevice = hub, .wType = 5};
    EXPECT_EQ(LCREATEPOPUP(&unconfigured, 0), PopupNoServer);
    calls().createResult = -1;
    EXPECT_EQ(createGeneric(generic), PopupRefused);
    EXPECT_EQ(LCREATEPOPUP(&unconfigured, 0), PopupNoMechanism) << "now that the server runs";
    EXPECT_EQ(WGETNEXTID(false), 1);

    calls().createResult = 0;
    while (WGETNEXTID(false) < 4095)
        WGETNEXTID(true);
    EXPECT_EQ(createGeneric(generic), 4095);
    EXPECT_EQ(createGeneric(generic), PopupInvalid);
    EXPECT_EQ(WGETNEXTID(true), 0);
}

TEST_F(Panelkit, ACloseEndsEitherWaitAndStillReachesItsWindow) {
    registerProgram({"paneld", [](const Launch&) { return 0; }});
    for (const tagNETADDR& device : {silent, hub}) {
        callLater(2s, [&] { postMessage(owner.window, WM_CLOSE); });
        EXPECT_EQ(createGeneric({.hwndOwner = owner.window, .naDevice = device}), PopupInterrupted);
        EXPECT_TRUE(peekMessage(owner.window, WM_CLOSE));
    }
    const Millis start = now();
    EXPECT_EQ(createGeneric(generic), PopupNoServer);
    EXPECT_GE(now() - start, 20s);
}

TEST_F(Panelkit, CallsAreForwardedUntilTheLastPopupUnloadsItsLibrary) {
    const tagRECORDERPOPUP recorder{.hwndOwner = owner.window, .naDevice = hub};
    ASSERT_EQ(createGeneric(generic), 1);
    ASSERT_GT(ICREATERECORDERPOPUP(&recorder), 0);
    calls().log.clear();
    EXPECT_EQ(ISETGENERICOPTION(1, 1), 7);
    EXPECT_EQ(ISETRECORDEROPTION(2, 1), 7);
    for (const int16_t refused : {ISETGENERICOPTION(1, 2), ISHOWGENERICPOPUP(1, 1),
                                  ICHANGEOPTION(0x10001, 0, 0), IDESTROYPOPUP(0xA0001)})
        EXPECT_EQ(refused, PopupInvalid);
    EXPECT_THAT(calls().log, ElementsAre("1 12 2", "2 0 0 10"));

    VFREEPOPUPDLL(UINT16_MAX);
    IDESTROYGENERICPOPUP(1);
    EXPECT_NE(moduleHandle("chartbox"), 0);
    IDESTROYRECORDERPOPUP(2);
    EXPECT_EQ(moduleHandle("recorder"), 0);
    VDESTROYGENERICPOPUPS(owner.window);
    EXPECT_EQ(moduleHandle("chartbox"), 0);
}

}
}
