// The configuration dialog, and the CFG files, table lines and records that it makes.
#include "bootcfg/server/boot_table.h"
#include "companions/watchdog/watchdog.h"
#include "dialog_steps.h"
#include "hostsync/hostlink.h"
#include "services/devdb/unitrecs.h"
#include "services/hostrecs/hostrecs.h"
#include "shared/messages.h"
#include "simnet/agents.h"
#include "support/databases.h"
#include "support/process.h"
#include "translator/translator.h"

#include <fmt/format.h>
#include <ranges>

namespace norvessa::test {
namespace {

using testing::IsEmpty;

class Dialog : public BootTest {
protected:
    HWND open(SampleModule module, const std::string& templateText = "") {
        const tagNETADDR station = address("10.0.0.1");
        VSETSTATIONNETADDRESS(&station);
        put("C:\\t.cfg", templateText);
        EXPECT_EQ(SPAWNCONFIGDEVICE(caller.window, nullptr), 1);
        type(setupDialog(), FirstMacEdit, "0a3c7e000001");
        fillDialog(module, "10.0.0.2", "C:\\t.cfg");
        return setupDialog();
    }

    static std::string stored(uint8_t device, DevAttr attribute) {
        const DevDb db;
        std::string value = "missing";
        vGetDevAttr(db, lGetDevRecByMac(db, {0x0A, 0x3C, 0x7E, 0, 0, device}), attribute, value);
        return value;
    }

    Mailbox caller;
    const std::string cfgFile = "C:\\TFTP\\dev.cfg";
};

TEST_F(Dialog, BuildsTheKeywordDialectAndStoresWholeCommunities) {
    setSetting(coreIni, "Norvessa", "ReadCommunity", "preset");
    const std::string longLine = std::string(300, 'x') + "\r\n", community = "\"a\"-long one of 25 chars.";
    put(tableFile, "# no line end\x1A");
    put("C:\\TFTP\\BOOTPTAB.000", "");
    const HWND dialog = open(EthernetHub, "# old.img\r\nOLD.IMG\r\n" + longLine +
                                              "NETMASK 1\r\n netmask 2\r\nread-community x\r\nlast\x1A");
    EXPECT_EQ(SPAWNCONFIGDEVICE(caller.window, nullptr), 0);
    EXPECT_EQ(ui::findControl<QLineEdit>(dialog, WriteEdit)->echoMode(), QLineEdit::Password);
    type(dialog, WriteEdit, community);
    type(dialog, FirstIpEdit, "10.0.0.010");
    click(dialog, ui::IDOK);

    EXPECT_EQ(readFile(cfgFile), "C:\\TFTP\\410h20.img\r\n# old.img\r\n" + longLine +
                                     "netmask1 255.0.0.0\r\n netmask 2\r\nread-community preset\r\nlast\r\n"
                                     "default-router 10.0.0.9\r\nwrite-community " +
                                     community + "\r\nip-trap-receiver 10.0.0.1 trap-community preset\r\n");
    EXPECT_EQ(readFile(tableFile),
              "# no line "
              "end\r\nen0a3c7e000001|ht=ethernet|ha=0a3c7e000001|ip=10.0.0.10|hd=C:\\TFTP|bf=dev.cfg\r\n");
    EXPECT_EQ(readFile("C:\\TFTP\\BOOTPTAB.001"), "# no line end\x1A");
    EXPECT_EQ(stored(1, DA_WRCOMMUNITY), community);
    EXPECT_EQ(stored(1, DA_CFGFILE), cfgFile);
    EXPECT_TRUE(caller.await(wm_Device_Configured, 1s));
    EXPECT_FALSE(isWindow(dialog));
    EXPECT_EQ(findTask("netbootd"), 0) << "only a dialog with a record restarts the server";
}

TEST_F(Dialog, NewEntriesGoWhereTheBootServerStopsReadingAndWhatFollowsAnEarlierCtrlZStays) {
    const std::string before = "# first\r\nold|ip=10.0.0.7\r\n";
    const std::string after = "\x1A# kept\r\nhidden|ip=10.0.0.8\r\n\x1A";
    const std::string entry =
        "en0a3c7e000001|ht=ethernet|ha=0a3c7e000001|ip=10.0.0.2|hd=C:\\TFTP|bf=dev.cfg\r\n";
    for (const auto& [table, written] :
         {std::pair(before + after, before + entry + after), std::pair(before + "\x1A\x1A", before + entry),
          std::pair("# no line end" + after, "# no line end\r\n" + entry + after)}) {
        put(tableFile, table);
        removeFile(cfgFile); // Else the dialog asks whether to replace it.
        const HWND dialog = open(EthernetHub);
        click(dialog, ui::IDOK);
        ASSERT_FALSE(isWindow(dialog)) << escapeForLog(table);
        EXPECT_EQ(readFile(tableFile), written) << escapeForLog(table);
        BootTable served;
        ServerLog log;
        ASSERT_TRUE(served.readtab(tableFile, log));
        EXPECT_NE(served.findByHardware(1, {0x0A, 0x3C, 0x7E, 0, 0, 1}), nullptr) << escapeForLog(table);
    }
}

TEST_F(Dialog, TheBuiltCfgFileWaitsForAnotherProgramThatIsChangingIt) {
    put(tableFile, "");
    // Another program puts its lines in the CFG file under the folder's lock, as ADDINFOTOFILE does, slowly:
    // it has found no file and not yet put its own in place while the dialog builds one.
    const std::filesystem::path folder = hostPath("C:\\TFTP");
    Process other({"flock", folder, "sh", "-c",
                   "touch held; sleep 1; printf '# note\\r\\n' > new; mv new dev.cfg; rm held"},
                  {}, folder);
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(folder / "held"); }));
    const HWND dialog = open(EthernetHub);
    click(dialog, ui::IDOK);
    EXPECT_FALSE(isWindow(dialog));
    EXPECT_EQ(other.wait(), 0) << other.errors();
    // The dialog's file came last, so it stands whole; before, the other program's rename wiped it out.
    EXPECT_THAT(readFile(cfgFile).value_or(""), HasSubstr("default-router 10.0.0.9\r\n"));
}

TEST_F(Dialog, ADeviceKnownAtSeveralAddressesIsStoredOnTheAddressConfigured) {
    for (const char* text : {"10.0.0.5", "10.0.0.10"}) {
        const DevDb db;
        ASSERT_TRUE(vSetDevAttr(db, findOrAddDevice(db, address(text)), DA_MACADDR,
                                MacAddress{0x0A, 0x3C, 0x7E, 0, 0, 1}));
    }
    const HWND dialog = open(EthernetHub);
    type(dialog, FirstIpEdit, "10.0.0.10");
    click(dialog, ui::IDOK);
    EXPECT_FALSE(isWindow(dialog));
    const DevDb db;
    std::string configured, other;
    EXPECT_TRUE(vGetDevAttr(db, lGetDevRecByNetAddr(db, address("10.0.0.10")), DA_CFGFILE, configured));
    EXPECT_TRUE(vGetDevAttr(db, lGetDevRecByNetAddr(db, address("10.0.0.5")), DA_CFGFILE, other));
    EXPECT_EQ(std::pair(configured, other), std::pair(cfgFile, std::string()));
}

/// The dialog's store beside HOSTLINK, which copies the suite's records to the host platform.
class DialogBesideHostlink : public Dialog {
protected:
    DialogBesideHostlink() {
        registerTranslatorModules();
        for (const Program& program : {hostsync::hostlinkProgram(), companions::watchdogProgram()})
            registerProgram(program);
    }

    void addDevice(const std::string& text, const MacAddress& mac) {
        agents.add(address(text), "sysObjectID=1.3.9");
        const DevDb db;
        ASSERT_TRUE(vSetDevAttr(db, findOrAddDevice(db, address(text)), DA_MACADDR, mac));
    }
    static void startHostlink() {
        winExec("hostlink");
        runFor(1min);
    }
    /// Through the dialog, and then a pass of HOSTLINK.
    void configureAt(std::string_view ip) {
        const HWND dialog = open(EthernetHub);
        type(dialog, FirstIpEdit, ip);
        click(dialog, ui::IDOK);
        EXPECT_FALSE(isWindow(dialog));
        EXPECT_THAT(boxes->texts(), IsEmpty());
        runFor(1min);
    }
    static std::string macAt(const std::string& text) {
        const DevDb db;
        MacAddress mac;
        return vGetDevAttr(db, lGetDevRecByNetAddr(db, address(text)), DA_MACADDR, mac) ? toHex(mac) : "none";
    }
    static std::string cfgAt(const std::string& text) {
        const DevDb db;
        std::string cfg = "none";
        vGetDevAttr(db, lGetDevRecByNetAddr(db, address(text)), DA_CFGFILE, cfg);
        return cfg;
    }
    static std::vector<std::string> platformObjects() {
        std::vector<std::string> texts;
        const auto objects = listHostObjects();
        for (const tagHXOBJECTREC& object : objects.value())
            texts.push_back(object.address.text());
        return texts;
    }

    const MacAddress configured{0x0A, 0x3C, 0x7E, 0, 0, 1};
    simnet::Agents agents;
};

TEST_F(DialogBesideHostlink, AHubConfiguredAtANewAddressKeepsItsOtherAddresses) {
    std::vector<std::string> hub;
    for (int i = 1; i <= 20; ++i)
        addDevice(hub.emplace_back(fmt::format("10.0.0.{}", i)), configured);
    startHostlink();
    ASSERT_EQ(platformObjects(), hub);

    configureAt("10.0.0.61");
    for (const std::string& text : hub) {
        EXPECT_EQ(macAt(text), "0A3C7E000001") << text;
        EXPECT_EQ(cfgAt(text), "") << text;
    }
    EXPECT_EQ(std::pair(macAt("10.0.0.61"), cfgAt("10.0.0.61")), std::pair("0A3C7E000001"s, cfgFile));
    hub.push_back("10.0.0.61");
    EXPECT_EQ(platformObjects(), hub) << "the hub still answers at its old addresses";
}

TEST_F(DialogBesideHostlink, ReplacedHardwareIsStoredOnItsAddressAndNothingElseMoves) {
    addDevice("10.0.0.5", configured);
    addDevice("10.0.0.61", {0x0A, 0x3C, 0x7E, 0, 0, 9});
    startHostlink();
    configureAt("10.0.0.61");
    EXPECT_EQ(std::pair(macAt("10.0.0.61"), cfgAt("10.0.0.61")), std::pair("0A3C7E000001"s, cfgFile));
    EXPECT_EQ(std::pair(macAt("10.0.0.5"), cfgAt("10.0.0.5")), std::pair("0A3C7E000001"s, ""s));
    EXPECT_THAT(platformObjects(), ElementsAre("10.0.0.5", "10.0.0.61"));
}

TEST_F(Dialog, ADeviceThatCannotBeStoredLeavesTheBootTableAndCfgFileAsTheyWere) {
    put(tableFile, "# before\r\n");
    const HWND dialog = open(EthernetHub);
    {
        const HeldDatabase writer("devices.db");
        ASSERT_TRUE(writer.held());
        click(dialog, ui::IDOK);
    }
    EXPECT_THAT(boxes->texts(), ElementsAre("The device could not be stored in the device database."));
    EXPECT_EQ(readFile(tableFile), "# before\r\n");
    EXPECT_FALSE(fileExists(cfgFile));
    ASSERT_TRUE(isWindow(dialog)) << "the operator may try again";
    click(dialog, ui::IDOK);
    EXPECT_FALSE(isWindow(dialog));
    EXPECT_EQ(stored(1, DA_CFGFILE), cfgFile);
    EXPECT_THAT(*readFile(tableFile), HasSubstr("ip=10.0.0.2|"));
}

TEST_F(Dialog, ARecordThatTheDatabaseWouldRefuseGoesNowhereAndNothingIsWritten) {
    put(tableFile, "# before\r\n");
    put("C:\\t.cfg", "");
    const HWND oldServer = startServer();
    tagDEVSETUP record{.mac = {{{0x0A, 0x3C, 0x7E, 0, 0, 1}}}, .ip = {address("10.0.0.2")}};
    ASSERT_EQ(SPAWNCONFIGDEVICE(caller.window, &record), 1);
    fillDialog(EthernetHub, "10.0.0.2", "C:\\t.cfg");
    {
        const HeldDatabase writer("devices.db");
        ASSERT_TRUE(writer.held());
        click(setupDialog(), ui::IDOK);
    }
    EXPECT_THAT(boxes->texts(), ElementsAre("The device could not be stored in the device database."));
    EXPECT_EQ(readFile(tableFile), "# before\r\n");
    EXPECT_FALSE(fileExists(cfgFile));
    EXPECT_TRUE(isWindow(oldServer)) << "the boot server keeps its table";
    EXPECT_FALSE(caller.await(WM_DEVICE_RECORD, 100ms)) << "the caller would store it in vain";
    ASSERT_TRUE(isWindow(setupDialog())) << "the operator may try again";

    click(setupDialog(), ui::IDOK);
    const auto posted = caller.await(WM_DEVICE_RECORD, 1s);
    ASSERT_TRUE(posted);
    std::free(fromLParam<void>(posted->lParam));
    EXPECT_THAT(*readFile(tableFile), HasSubstr("ip=10.0.0.2|"));
    EXPECT_FALSE(isWindow(oldServer));
    EXPECT_EQ(stored(1, DA_CFGFILE), "missing") << "the caller stores the record";
}

TEST_F(Dialog, BuildsTheMibDialectForEachInterface) {
    put(tableFile, "en0A3C7E000002|ht=ethernet|ha=0A3C7E000002|ip=10.0.0.4|hd=x|bf=y\r\n");
    const HWND dialog =
        open(ThreePortAgent, "zvAgMyIfImgFname.1 x\r\nzvAgMyIfCfgFname.1\r\nzvAgMyIfNxtBootNetMask.1\r\n");
    type(dialog, FirstMacEdit + 1, "0A3C7E000002");
    type(dialog, FirstMacEdit + 2, "0A3C7E000003");
    type(dialog, FirstIpEdit + 2, "10.0.0.4");
    type(dialog, ReadEdit, "mine");
    choose(FirstSubImageList + 1, 0);
    EXPECT_FALSE(ui::isItemEnabled(dialog, FirstSubImageList + 2));
    click(dialog, ui::IDOK);

    EXPECT_EQ(readFile(cfgFile), toTextMode(R"(zvAgMyIfImgFname.1 "C:\TFTP\420m30.img"
zvAgMyIfImgFname.2 "C:\TFTP\420m30.img"
zvAgMyIfImgFname.3 "C:\TFTP\420m30.img"
zvDCMImgFname.2 "card10.img"
DCM.2 zvSubAgInfoWriteCfg
zvDCMInfoImgSaveMode.* writeIfDiff
zvAgMyIfCfgFname.1 "C:\TFTP\dev.cfg"
zvAgMyIfCfgFname.3 "C:\TFTP\dev.cfg"
zvAgMyIfNxtBootNetMask.1 255.0.0.0
zvAgMyIfNxtBootNetMask.2 255.0.0.0
zvAgMyIfNxtBootNetMask.3 255.0.0.0
zvAgInfoNxtBootDfltGwAddr.0 10.0.0.9
zvAgComStrRo mine
zvAgComStrRw selvane
)"
                                            "zvAgTrpRcvrNetAddr.1 10.0.0.1 \n"
                                            R"(zvAgTrpRcvrComm.1 "tarmok"
zvAgMyIfNxtBootIpAddr.1 10.0.0.2
zvAgMyIfNxtBootIpAddr.3 10.0.0.4
)"));
    EXPECT_EQ(dataLines(*readFile(tableFile)).size(), 2u)
        << "the second interface has no IP address any more";
    EXPECT_EQ(stored(3, DA_RDCOMMUNITY), "mine");
}

TEST_F(Dialog, RefusesEachBadFieldAndStaysOpen) {
    const HWND dialog = open(TwoPortAgent);
    const std::tuple<uint16_t, std::string, std::string> cases[] = {
        {TemplateEdit, "", "TVX-26"},
        {TemplateEdit, "gone", "File gone does not exist"},
        {CfgNameEdit, "", "Please input configuration filename"},
        {CfgNameEdit, "a\\b", "TVX-17"},
        {CfgNameEdit, "../b", "TVX-17"},
        {CfgNameEdit, "C:b", "TVX-17"},
        {CfgNameEdit, std::string(76, 'n'), "is too long"},
        {FirstMacEdit, "0A3C7E00000", "Invalid Mac Address 0A3C7E00000 (TVX-05)"},
        {FirstMacEdit + 1, "0A3C7E00000G", "TVX-05"},
        {FirstIpEdit, "", "TVX-12"},
        {FirstIpEdit + 1, "BEEF:1", "TVX-12"},
        {MaskEdit, "255.256.0.0", "TVX-28"},
        {GatewayEdit, "router", "TVX-29"},
        {ReadEdit, "", "TVX-30"},
        {WriteEdit, "", "TVX-31"},
    };
    const auto complaint = [&] {
        click(dialog, ui::IDOK);
        return fmt::format(
            "{}", fmt::join(std::exchange(boxes->shown, {}) | std::views::transform(&Box::text), ""));
    };
    for (const auto& [control, text, message] : cases) {
        const std::string good = ui::itemText(dialog, control);
        type(dialog, control, text);
        EXPECT_THAT(complaint(), HasSubstr(message));
        type(dialog, control, good);
    }
    click(dialog, IpxBox);
    EXPECT_THAT(complaint(), HasSubstr("TVX-13"));
    choose(ModuleList, EthernetHub);
    EXPECT_THAT(complaint(), HasSubstr("TVX-15"));
    EXPECT_FALSE(fileExists(cfgFile));
}

TEST_F(Dialog, AChangeAfterBuildingNeedsANewBuildAndLeave) {
    setSetting("marquel.ini", "Preference", "Editor", "no-such-editor");
    const HWND dialog = open(EthernetHub);
    click(dialog, EditButton);
    EXPECT_EQ(boxes->texts().back(), "Application spawn failed - \"no-such-editor " +
                                         hostPath(cfgFile).string() + "\", File was not found. ");
    ASSERT_TRUE(replaceFile(cfgFile, "edited", FileAccess::Private));
    type(dialog, ReadEdit, "later");
    click(dialog, ui::IDOK);
    EXPECT_EQ(readFile(cfgFile), "edited");

    boxes->answers = {BoxAnswer::Yes};
    removeFile(tableFile);
    click(dialog, ui::IDOK);
    EXPECT_THAT(boxes->texts().back(), HasSubstr("TVX-19"));
    EXPECT_EQ(stored(1, DA_RDCOMMUNITY), "later");
    EXPECT_EQ(std::filesystem::status(hostPath(cfgFile)).permissions(), std::filesystem::perms{0604});
}

TEST_F(Dialog, LinksThatAnotherUserLeftInASharedRootAreNotWrittenThrough) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can leave a link as another user";
    const std::filesystem::path root = hostPath("C:\\TFTP"), secret = home.path() / "secret";
    makeSharedFolder(root);
    std::filesystem::create_directory(home.path() / "private");
    ASSERT_TRUE(replaceHostFile(secret, "ours", FileAccess::Private));
    ASSERT_TRUE(plantLink(secret, root / "dev.cfg"));
    ASSERT_TRUE(plantLink(home.path() / "private" / "made", root / "BOOTPTAB.000"));
    const HWND dialog = open(EthernetHub);
    boxes->answers = {BoxAnswer::Yes};
    click(dialog, ui::IDOK);
    EXPECT_EQ(boxes->texts().back(), "Cannot write " + cfgFile + ".");
    EXPECT_EQ(readHostFile(secret), "ours");
    EXPECT_EQ(std::filesystem::status(secret).permissions(), std::filesystem::perms{0600});

    // Nor is the table read through a link, for its backup that everybody may read.
    std::filesystem::remove(root / "bootptab.txt");
    ASSERT_TRUE(plantLink(secret, root / "bootptab.txt"));
    std::filesystem::remove(root / "dev.cfg");
    click(dialog, ui::IDOK);
    EXPECT_THAT(boxes->texts().back(), HasSubstr("TVX-19"));
    EXPECT_FALSE(std::filesystem::exists(root / "BOOTPTAB.001"));
    EXPECT_EQ(readHostFile(secret), "ours");

    std::filesystem::remove(root / "bootptab.txt");
    put(tableFile, "# table\r\n");
    const HWND again = open(EthernetHub);
    boxes->answers = {BoxAnswer::Yes};
    click(again, ui::IDOK);
    EXPECT_FALSE(isWindow(again));
    EXPECT_THAT(*readFile(tableFile), HasSubstr("en0a3c7e000001"));
    EXPECT_EQ(readFile("C:\\TFTP\\BOOTPTAB.001"), "# table\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(root / "BOOTPTAB.000"));
    EXPECT_TRUE(std::filesystem::is_empty(home.path() / "private"));
}

TEST_F(Dialog, ConfiguringAgainReplacesTheLineAndRestartsABusyServer) {
    const std::string root = hostPath("C:\\TFTP");
    setSetting(winIni, "NETBOOTD", "ROOTDIR", root + "/");
    put(tableFile, "tk0a3c7e000001|ht=tr|ha=0a3c7e000001|ip=10.0.0.7|hd=x|bf=y\r\n# end\r\n");
    const HWND oldServer = startServer();
    Peer client("10.0.0.2", 68);
    client.ask(tftpPort, "\0\1probe10.img\0octet\0"s);

    tagDEVSETUP record{.mac = {{{0x0A, 0x3C, 0x7E, 0, 0, 1}}},
                       .ip = {address("10.0.0.2")},
                       .moduleId = 5,
                       .usesIp = 1,
                       .existing = 1};
    record.imagePath = "PROBE10.IMG";
    ASSERT_EQ(SPAWNCONFIGDEVICE(caller.window, &record), 1);
    EXPECT_FALSE(ui::isItemEnabled(setupDialog(), TemplateEdit));
    click(setupDialog(), ui::IDOK);
    const auto posted = caller.await(WM_DEVICE_RECORD, 1s);
    ASSERT_TRUE(posted);
    EXPECT_EQ(fromLParam<tagDEVSETUP>(posted->lParam)->cfgPath.view(), root + "/probe10.img");
    std::free(fromLParam<void>(posted->lParam));

    EXPECT_THAT(*readFile(tableFile), testing::MatchesRegex("en0A3C7E000001[^\n]*hd=//[^\n]*\n# end\r\n"));
    EXPECT_FALSE(isWindow(oldServer));
    client.receive(); // The end of the interrupted transfer.
    EXPECT_EQ(fileOf(client.ask(bootpPort, bootRequest(1))), root + "\\probe10.img");
}

TEST_F(Dialog, EzExtensionOffersOneInterfaceAndAMissingFolderNone) {
    setSetting("marquel.ini", "Preference", "EZExtension", "1");
    const HWND dialog = open(ThreePortAgent);
    EXPECT_FALSE(ui::findControl<QWidget>(dialog, FirstIpEdit + 1)->isVisible());
    QTest::keyClick(ui::findControl<QWidget>(dialog, FirstIpEdit), Qt::Key_F1);
    settle();
    EXPECT_TRUE(findWindowByTitle("Help"));
    click(dialog, ui::IDCANCEL);
    setSetting(winIni, "NETBOOTD", "ProfileDir", "");
    EXPECT_EQ(SPAWNCONFIGDEVICE(caller.window, nullptr), 0);
    EXPECT_THAT(boxes->texts(), ElementsAre(HasSubstr("TVX-07")));
}

}
}
