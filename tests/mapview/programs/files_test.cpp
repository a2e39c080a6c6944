// Saving, opening, deleting and printing maps.
#include "map_test.h"
#include "platform/ini.h"
#include "support/process.h"
#include "ui/printing/printers.h"

namespace norvessa::test {
namespace {

namespace fs = std::filesystem;

// A close that should save must end in a written file or leave the window standing. Yes on an
// unnamed map leads to the save dialog, and cancelling that cancels the close. Yes with the file's
// directory gone reports the error and keeps the change flagged. Just the answer No closes the
// window without saving.
TEST_F(MapTest, AMapThatWasNotSavedKeepsItsWindow) {
    openMap();
    click(window, CmdSave);
    EXPECT_THAT(takeBoxes(), ElementsAre(HasSubstr("Nothing Is Included")));
    click(window, CmdIncludeAll);
    // The answer has to be queued before close(), which already lets the question appear and be
    // handled before it returns.
    boxes->answers = {BoxAnswer::Yes};
    close();
    click(findWindowByTitle("Save Map File"), ui::IDCANCEL);
    ASSERT_TRUE(isWindow(window)) << "the save dialog was cancelled";

    fs::create_directory(hostPath("stick"));
    chooseFile(CmdSave, "stick\\lab");
    ASSERT_TRUE(fileExists("stick\\lab.PLM"));
    // The save above left nothing to ask about, so the map is changed again to make the next close
    // raise its question.
    click(window, CmdIncludeAll);
    fs::remove_all(hostPath("stick"));
    boxes->answers = {BoxAnswer::Yes};
    close();
    // The question comes before the error, so the last box is the one to compare.
    EXPECT_EQ(takeBoxes().back(), "Cannot Open File: C:\\stick\\lab.PLM.   (PL_004)");
    ASSERT_TRUE(isWindow(window));
    EXPECT_TRUE(map().modified);

    boxes->answers = {BoxAnswer::No};
    close();
    EXPECT_FALSE(isWindow(window));
}

// A failed open must change neither the picture nor the file name of the open map. The three files
// are the good one cut by its last byte, the good one with a single byte altered at unchanged
// length, and an empty one; each has its own message.
TEST_F(MapTest, ABadFileLeavesTheOpenMapUntouched) {
    openMap();
    click(window, CmdIncludeAll);
    chooseFile(CmdSave, "good");
    const QImage before = picture();
    const std::string good = readFile("good.PLM").value();
    const std::pair<std::string, const char*> cases[] = {{good.substr(0, good.size() - 1), "PL_014"},
                                                         {std::string(good).replace(97, 1, "\xEB"), "PL_015"},
                                                         {"", "PL_005"}};
    for (const auto& [content, code] : cases) {
        ASSERT_TRUE(replaceFile("bad.PLM", content));
        chooseFile(CmdOpen, "bad");
        EXPECT_THAT(takeBoxes(), ElementsAre(HasSubstr(code)));
        EXPECT_EQ(picture(), before);
        EXPECT_EQ(map().filePath, "C:\\good.PLM");
    }

    // Emptying the map first means that the equal picture at the end can come from nothing but the
    // file. It was saved as good.PLM, so the name is also found in another case.
    click(window, CmdNew);
    EXPECT_EQ(windowTitle(window), "Flat Network View - Untitled");
    EXPECT_TRUE(map().model.empty());
    chooseFile(CmdOpen, "GOOD.plm");
    EXPECT_EQ(picture(), before);
}

// The path comes to 64 characters: 3 for the drive, 45 for the directory, 1 for the separator and
// 15 for the name. It has to survive opening, saving and deleting uncut.
TEST_F(MapTest, TheFileDialogsWalkDirectoriesKeepLongPathsAndDelete) {
    const std::string folder(45, 'f');
    const std::string path = "C:\\" + folder + "\\a long name.PLM";
    fs::create_directory(hostPath(folder));
    // openMap() runs inside this expression, so the window used below exists from here on. Nothing
    // has been included yet, which is why opening the file later reports an empty map.
    ASSERT_TRUE(replaceFile(path, asText(encodeMapFile(openMap(), {}))));
    // Accepting a directory name does not close the dialog; it lists that directory's files
    // instead.
    chooseFile(CmdOpen, folder);
    HWND dialog = findWindowByTitle("Open Map File");
    EXPECT_THAT(ui::listItems(dialog, FileList), ElementsAre("a long name.PLM"));
    ui::selectListItem(dialog, FileList, 0);
    ui::postCommand(dialog, FileList, ui::DoubleClicked);
    settle();
    EXPECT_THAT(takeBoxes(), ElementsAre(HasSubstr("Opened map is empty")));

    boxes->answers = {BoxAnswer::Yes, BoxAnswer::Yes, BoxAnswer::Yes};
    click(window, CmdSaveAs);
    click(findWindowByTitle("Save Map File"), ui::IDOK);
    EXPECT_EQ(takeBoxes().back(), "Replace Existing a long name.PLM ?");
    EXPECT_EQ(map().filePath, path);

    // A pattern also keeps the dialog open and moves it to the directory, so the bare name typed
    // next is looked up there and gets its extension added.
    chooseFile(CmdDelete, folder + "\\a*");
    dialog = findWindowByTitle("Delete Map File");
    type(dialog, FileNameEdit, "a long name");
    click(dialog, ui::IDOK);
    EXPECT_FALSE(fileExists(path));
    EXPECT_THAT(ui::listItems(dialog, FileList), IsEmpty());
    EXPECT_TRUE(isWindow(dialog));
}

TEST_F(MapTest, TheDefaultFileCanBeSwitchedOffAndAFileShownElsewhereIsNotOpenedTwice) {
    ASSERT_TRUE(replaceFile("7F000101.PLM", asText(encodeMapFile({.key = address("127.0.1.2")}, {}))));
    setSetting(winIni, "TESK", "UseDefaultPLMap", "no");
    EXPECT_FALSE(openMap().model.empty());
    winExec("segmap -n127.0.1.2");
    chooseFile(CmdOpen, "7F000101");
    EXPECT_EQ(map().key, address("127.0.1.1"));
    EXPECT_EQ(map().filePath, "");
}

TEST_F(MapTest, ThePrintedPageHoldsWhatLiesFarOutsideTheWindow) {
    openMap();
    object("127.0.1.251").place = {3000, 3500};
    object("127.0.1.201").name = "A name that reaches far out to the left of its symbol";
    object("127.0.1.201").place = {1, 1};
    // The places and the name were changed directly in the model, so the frame has to be told
    // before it prints.
    refresh(map());
    click(window, CmdPrint);
    runFor(1s);
    const std::string text = run({"pdftotext", hostPath("PRINTOUT.PDF"), "-"}).output;
    for (const char* expected : {"Flat Network View - 127.0.1.1", "Core", "A name that reaches"})
        EXPECT_THAT(text, HasSubstr(expected));
    EXPECT_THAT(takeBoxes(), IsEmpty());
}

TEST_F(MapTest, AfterAnAbortOrAnErrorTheFrameWorksAgain) {
    openMap();
    click(window, CmdPrint);
    EXPECT_FALSE(isWindowEnabled(window));
    // A posted command does not depend on mouse or keyboard input, so it can reach the frame while
    // it is disabled for the running print.
    postMessage(window, WM_COMMAND, CmdPrint);
    click(findWindowByTitle("Printing In Progress..."), ui::IDCANCEL);
    EXPECT_THAT(takeBoxes(), ElementsAre(HasSubstr("PL_018"), HasSubstr("PL_023")));
    for (const auto& entry : std::filesystem::directory_iterator(home.path()))
        EXPECT_THAT(entry.path().filename().native(), testing::Not(HasSubstr("PRINTOUT"))) << "nor its draft";

    // The first device prints into a directory that does not exist, the second value names no
    // printer. Since both rounds use the same frame, the second also shows that it recovered from
    // the first error.
    for (const auto& [device, code] :
         {std::pair("Lost,PDF,C:\\gone\\a.pdf", "PL_022"), std::pair("", "PL_019")}) {
        setSetting(winIni, "windows", "device", device);
        click(window, CmdPrint);
        runFor(1s);
        EXPECT_THAT(takeBoxes(), ElementsAre(HasSubstr(code)));
        EXPECT_TRUE(isWindowEnabled(window));
        EXPECT_EQ(findWindowByTitle("Printing In Progress..."), 0);
    }
}

TEST_F(MapTest, PrinterSetupConfiguresAndChoosesTheDefaultPrinter) {
    // The entry must be there before the dialog fills its list. It has two ports, and choosing
    // list item 1 ends up as the device with the first of them, COM1:.
    setSetting(winIni, "devices", "Plotter", "PLOT,COM1:,COM2:");
    openMap();
    click(window, CmdPrinterSetup);
    const HWND dialog = findWindowByTitle("Printer Setup");
    click(dialog, ui::PrinterSetupButton);
    ui::selectListItem(findWindowByTitle("PDF File"), ui::PrinterOrientation, 1);
    click(findWindowByTitle("PDF File"), ui::IDOK);
    EXPECT_TRUE(ui::printerSettings(*ui::defaultPrinter()).landscape);

    ui::selectListItem(dialog, ui::PrinterList, 1);
    click(dialog, ui::PrinterSetupButton);
    EXPECT_THAT(takeBoxes(), ElementsAre(HasSubstr("PL_024")));
    click(dialog, ui::IDOK);
    EXPECT_EQ(IniFile(winIni).text("windows", "device"), "Plotter,PLOT,COM1:");
}

}
}
