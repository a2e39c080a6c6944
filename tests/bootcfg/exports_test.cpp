// AGENTSET's tables and file helpers.
#include "boot_fixture.h"
#include "bootcfg/agentset/cfg_file.h"

namespace norvessa::test {
namespace {

TEST_F(BootTest, TheModuleMapPairsTheNewestPresentImageWithItsTemplate) {
    put("C:\\image.txt", "1,2.0,410h20.img\r\n1,2.1,410H21.IMG\r\n1,9.0,absent.img\r\n2,2.1,610h21.img\r\n"
                         "5,1.0,probe10.img\r\n6,1.0,card10.img\r\n7,3.0,620m30.img\r\n8,3.0,420m30.img");
    put("C:\\PROFILES\\620M30.CFG", "");
    uint16_t count = 0;
    const GlobalBlock map(HCREATEMODULEMAP(&count));
    std::vector<std::string> rows;
    for (const Locked block = map.lock();
         const tagMODULEMAP& row : block.asArray<tagMODULEMAP>().first(count))
        rows.push_back(row.newest.imageFile.str() + " " + row.profileFile.str());
    EXPECT_THAT(rows, ElementsAre("410H21.IMG en21.cfg", "610h21.img tr21.cfg", "620m30.img 620M30.CFG",
                                  "card10.img ", "probe10.img "));
    EXPECT_THAT(boxes->texts(), ElementsAre("Cannot find CFG file associated with card10.img ! (TVX-33)"));
    const GlobalBlock versions(READMODULEVERSIONMAP("module.txt", &count));
    EXPECT_EQ(count, 6);
    EXPECT_EQ(READMODULEVERSIONMAP("gone.txt", &count), 0);
}

TEST_F(BootTest, AVersionLineThatIsNotReadIsNamedByItsFileAndLine) {
    put("C:\\image.txt", "1,2.0,410h20.img\r\n\r\n410h21.img\r\n2,2.1,610h21.img\r\n1,2.1,410H21.IMG");
    uint16_t count = 0;
    const GlobalBlock versions(READMODULEVERSIONMAP("image.txt", &count));
    EXPECT_EQ(count, 2);
    EXPECT_THAT(console->errors, HasSubstr("image.txt, line 3: "));
    EXPECT_THAT(console->errors, HasSubstr("image.txt, line 5: "));
    EXPECT_THAT(console->errors, Not(HasSubstr("line 2"))) << "an empty line is no fault";
}

TEST_F(BootTest, CommunitiesAreReadFromACfgFileButNotFromItsComments) {
    char read[21], write[21];
    put("a.cfg", "zvAgComStrRo old\r\n" + std::string(300, 'x') +
                     "\r\nzvAgComStrRo.0 \"abcdefghijklmnopqrstuvwxy\"\r\n");
    ASSERT_EQ(ADDINFOTOFILE("a.cfg", nullptr, "r", "w", 0, 0, 1), 1);
    EXPECT_TRUE(readFile("a.cfg")->starts_with("# zvAgComStrRo r\r\n# zvAgComStrRw w\r\nzvAgComStrRo old"));
    ASSERT_EQ(BGETCOMMSTRINGFROMCFGFILE("a.cfg", read, write, 1), 1);
    EXPECT_EQ(read + " "s + write, "abcdefghijklmnopqrst selvane");
    EXPECT_EQ(BGETCOMMSTRINGFROMCFGFILE("gone.cfg", read, write, 1), 0);
}

TEST_F(BootTest, NoValueOfABuiltCfgFileMakesALineOfItsOwn) {
    for (const bool mib : {false, true}) {
        bootcfg::DeviceSetup setup;
        setup.record.multiInterface = mib;
        setup.macTexts[0] = "0A3C7E000001";
        setup.record.ip[0] = address("10.0.0.2");
        setup.record.imagePath = "C:\\TFTP\\a\r\nwrite-community image.img";
        setup.record.cfgPath = "C:\\TFTP\\b\nwrite-community path.cfg";
        setup.communities = {"pub\r\nwrite-community evil", "w\x1A"};
        setup.trapCommunity = "t\rwrite-community trap";
        setup.subImages[0] = "s\nwrite-community sub";
        const std::string built = bootcfg::buildCfgText(setup, "");
        for (const std::string& line : split(built, '\n'))
            EXPECT_FALSE(contains(line.substr(0, line.find(' ')), "write-community") &&
                         !contains(line, " w "))
                << mib << ": " << escapeForLog(line);
        EXPECT_EQ(std::ranges::count(built, '\n'), std::ranges::count(built, '\r')) << mib;
        EXPECT_FALSE(contains(built, "\x1A")) << mib;
    }
}

TEST_F(BootTest, TheSmallExportsKeepTheirBounds) {
    UNREGISTERCONFIGDEVICE(0);
    EXPECT_EQ(GETREGISTEREDAPPS(), 0);
    EXPECT_EQ(ISQNDXMACADDR(hex("0A3C7E000001").data()), 1);
    EXPECT_EQ(ISQNDXMACADDR(hex("0A3C7F000001").data()), 0);
    char path[9];
    EXPECT_EQ(BGETIMGPATH(path, sizeof path), 1);
    EXPECT_STREQ(path, "C:\\TFTP\\");
    EXPECT_EQ(BGETBOOTPTABNAME(path, sizeof path), 0);
    EXPECT_EQ(VWRITETOLOGFILE("nowhere\\log", "x"), -1);
}

}
}
