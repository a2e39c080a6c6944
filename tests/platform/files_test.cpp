// Paths, files, INI files and the home.
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/shipped.h"
#include "platform/text.h"
#include "support/fixture.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <functional>
#include <map>

namespace norvessa::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using Files = DesktopTest;

// Checks paths, file replacement, INI files and the protection of the home on real files in a
// temporary home folder. A path of the suite, in any case and with either separator, is resolved
// to a real file before it is opened. The INI tests change settings in memory, save, and then read
// the bytes or a second IniFile, so that they judge what is on the disk and not what the first
// object remembers. The tests with links of another user need root and are skipped without it.
TEST_F(Files, PathsMatchWithoutRegardToCaseOrSeparator) {
    fs::create_directory(home.path() / "Boot");
    ASSERT_TRUE(replaceFile("c:/BOOT\\Image.bin", "x"));
    const fs::path file = home.path() / "Boot/Image.bin";
    for (const std::string path :
         {"C:\\boot\\IMAGE.BIN", "\\boot/image.bin", "boot\\.\\image.bin", file.c_str()})
        EXPECT_EQ(hostPath(path), file) << path;
    // A drive other than C: has no place in the home, which an empty path tells.
    EXPECT_EQ(hostPath("D:\\boot"), "");
    EXPECT_EQ(suitePath(file), "C:\\Boot\\Image.bin");
    // The task moves into a folder without NMCORE.INI and must still find it, so the search goes
    // beyond the current directory.
    startTask("other", [] { return setCurrentDirectory("boot") && searchFile("NMCORE.INI") ? 0 : 1; });
    EXPECT_FALSE(fileExists("image.bin")) << "each task has its own directory";
}

TEST_F(Files, AReplacementThatIsNotCommittedLeavesTheOldFileAndNoTrace) {
    ASSERT_TRUE(replaceFile("table", "old"));
    const auto entries = std::distance(fs::directory_iterator(home.path()), {});
    // The draft is destroyed at the end of this statement without a commit, which must remove its
    // temporary file; the count of entries below shows that.
    FileReplacement(hostPath("table")).write(asBytes("new"));
    EXPECT_EQ(readFile("table"), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(home.path()), {}), entries);
    EXPECT_FALSE(replaceFile("missing\\table", "x"));
    // The name is as long as a folder allows, so a temporary name made by adding to it would be
    // too long to create.
    const std::string longest(NAME_MAX, 'n');
    EXPECT_TRUE(replaceFile(longest, "x")) << "the new file's name is one that the folder takes";
    EXPECT_EQ(readFile(longest), "x");
}

TEST_F(Files, WritingAnIniFileKeepsOrderAndComments) {
    ASSERT_TRUE(replaceFile(
        "a.ini", "; top\r\n\r\n[Menu]\r\nzeta=1\r\n; why\r\nAlpha = 2x \r\n[Last]\r\nk=\r\n; end\r\n"));
    IniFile ini("A.INI");
    // A line break or a Ctrl-Z inside a value must not reach the file as such: one would open a
    // new section, the other would end the file there. The list of sections below shows that
    // neither happened.
    ini.set("MENU", "ZETA", "9\n[Injected]\x1A");
    ini.set("menu", "new", "3");
    ini.set("menu", "spaced", " a b\t");
    ASSERT_TRUE(ini.save());

    const IniFile again("a.ini");
    EXPECT_THAT(again.sections(), ElementsAre("Menu", "Last"));
    // New keys go to the end of their section, and the existing ones keep their order and
    // spelling.
    EXPECT_THAT(again.keys("menu"), ElementsAre("zeta", "Alpha", "new", "spaced"));
    EXPECT_EQ(again.text("menu", "spaced"), " a b\t");
    EXPECT_EQ(again.number("menu", "alpha", 5), 2);
    // A key with an empty value counts as having no number, so the default is returned.
    EXPECT_EQ(again.number("last", "k", 5), 5);
    // Reading as text turns the file's CR LF into a single line feed, which is why these patterns
    // have no carriage return.
    for (const char* comment : {"; top\n", "; why\nAlpha", "; end\n"})
        EXPECT_THAT(*readTextFile("a.ini"), HasSubstr(comment));
}

TEST_F(Files, AKeyRemovedAfterACommentThatEndsInACarriageReturnStaysRemoved) {
    ASSERT_TRUE(replaceFile("b.ini", "[A]\nk=1\n; note\rx=2\n"));
    IniFile ini("b.ini");
    ini.removeKey("A", "x");
    ASSERT_TRUE(ini.save());
    // A fresh object parses the saved file again. The first one would report the key as gone even
    // if the saved text brought it back.
    EXPECT_EQ(IniFile("b.ini").find("A", "x"), std::nullopt);
    EXPECT_EQ(IniFile("b.ini").text("A", "k"), "1");
}

TEST_F(Files, ANulByteInAnIniFileEndsALineAndHidesNoSettingAfterIt) {
    using namespace std::string_literals;
    // The s suffix keeps the whole length; as a plain literal the text would end at the NUL byte.
    ASSERT_TRUE(replaceFile("nul.ini", "[a]\r\nk=ab\0cd\r\nj=2\r\n[b]\r\nx=3\r\n"s));
    IniFile ini("nul.ini");
    EXPECT_EQ(ini.text("a", "k"), "ab");
    EXPECT_EQ(ini.text("a", "j"), "2");
    EXPECT_EQ(ini.text("b", "x"), "3");
    ini.set("a", "k", "new");
    ASSERT_TRUE(ini.save());
    // Only the value in front of the NUL byte is replaced. The byte and the "cd" after it stay in
    // the file.
    EXPECT_EQ(readFile("nul.ini"), "[a]\r\nk=new\0cd\r\nj=2\r\n[b]\r\nx=3\r\n"s);
}

TEST_F(Files, ASaveChangesOnlyTheLinesOfWhatWasSetAndAKeyNamedTwiceReadsAsItsFirst) {
    using namespace std::string_literals;
    // Lines that reading passes over, and a key's second line, are written again as they were.
    const std::string before = "\xEF\xBB\xBF[Log] ; note\r\nJustAWord\r\n=novalue\r\nk=first\r\nk=second\r\n"
                               "n=ab\0cd\r\n[Other]\r\nx=1\n"s;
    // Each case makes one change and gives the whole file that must result, byte for byte. A new
    // key follows the last line of its section, and setting a key named twice changes the first
    // line alone. Removing it takes both lines, or the second value would come to light. A new
    // section is set off by an empty line.
    const struct {
        const char* what;
        std::function<void(IniFile&)> change;
        std::string after;
    } cases[] = {
        {"a new key", [](IniFile& ini) { ini.set("log", "added", "1"); },
         "\xEF\xBB\xBF[Log] ; note\r\nJustAWord\r\n=novalue\r\nk=first\r\nk=second\r\nn=ab\0cd\r\n"
         "added=1\r\n[Other]\r\nx=1\n"s},
        {"the key named twice", [](IniFile& ini) { ini.set("Log", "K", "set"); },
         "\xEF\xBB\xBF[Log] ; note\r\nJustAWord\r\n=novalue\r\nk=set\r\nk=second\r\nn=ab\0cd\r\n"
         "[Other]\r\nx=1\n"s},
        {"another section's key", [](IniFile& ini) { ini.set("Other", "x", "2"); },
         "\xEF\xBB\xBF[Log] ; note\r\nJustAWord\r\n=novalue\r\nk=first\r\nk=second\r\nn=ab\0cd\r\n"
         "[Other]\r\nx=2\n"s},
        {"a new section", [](IniFile& ini) { ini.set("New", "y", "3"); }, before + "\r\n[New]\r\ny=3\r\n"},
        {"the key named twice removed", [](IniFile& ini) { ini.removeKey("log", "k"); },
         "\xEF\xBB\xBF[Log] ; note\r\nJustAWord\r\n=novalue\r\nn=ab\0cd\r\n[Other]\r\nx=1\n"s},
        {"nothing", [](IniFile&) {}, before},
    };
    for (const auto& [what, change, after] : cases) {
        ASSERT_TRUE(replaceFile("kept.ini", before));
        IniFile ini("kept.ini");
        EXPECT_EQ(ini.text("log", "k"), "first") << what;
        EXPECT_EQ(ini.text("log", "n"), "ab") << what;
        change(ini);
        ASSERT_TRUE(ini.save()) << what;
        EXPECT_EQ(readFile("kept.ini"), after) << what;
    }
}

TEST_F(Files, ASaveKeepsWhatFollowsTheCtrlZThatEndsAnIniFile) {
    // As in a text file of the platform, reading ends at Ctrl-Z; a save keeps it and what follows, byte for
    // byte, so that no setting there is lost.
    using namespace std::string_literals;
    // The rest holds a section, a second Ctrl-Z and a NUL byte, so that a save which stopped at
    // any of them would lose something.
    const std::string rest = "\x1A[b]\r\nx=3\n\x1A\0junk"s;
    ASSERT_TRUE(replaceFile("eof.ini", "[a]\r\nk=1" + rest));
    IniFile ini("eof.ini");
    EXPECT_EQ(ini.find("b", "x"), std::nullopt);
    ini.set("a", "k", "new");
    ASSERT_TRUE(ini.save());
    // The old line ran straight into the Ctrl-Z. The new one gets its own line end first, and then
    // the rest follows unchanged.
    EXPECT_EQ(readFile("eof.ini"), "[a]\r\nk=new\r\n" + rest);
    IniFile again("eof.ini");
    again.removeKey("a", "k");
    ASSERT_TRUE(again.save());
    // The removed key takes its line end with it, so only the section line stands before the
    // Ctrl-Z.
    EXPECT_EQ(readFile("eof.ini"), "[a]\r\n" + rest);
}

TEST_F(Files, ALineThatOpensASectionWithoutClosingItLosesNoKeyAfterIt) {
    // A bracket that is not closed on its own line opens no section. So k belongs to the nameless
    // section at the top, and m still to [a], although "[  " and "x]" stand between them.
    ASSERT_TRUE(replaceFile("broken.ini", "\xEF\xBB\xBF[open\r\nk=1\r\n[a]\r\nj=2\r\n[  \r\nx]\r\nm=3\r\n"));
    const IniFile ini("broken.ini");
    EXPECT_EQ(ini.text("", "k"), "1");
    EXPECT_EQ(ini.text("a", "j"), "2");
    EXPECT_EQ(ini.text("a", "m"), "3");
    EXPECT_THAT(ini.sections(), ElementsAre("", "a"));
}

TEST_F(Files, AValueThatIsSetReadsBackTheSameAfterASave) {
    // These values look like quoted text, comments, sections or assignments, or have blanks at
    // their ends. Written as they are, many would be read back as something else.
    const std::vector<std::string> values = {" a\"b ", "\"\"", "\"x\"", "\"",  "\" a \"", "\"a\" \"b\"", "  ",
                                             "\t\"\t", ";c",   "#c",    "[s]", "=",       "a=b",         ""};
    IniFile ini("values.ini");
    for (size_t i = 0; i < values.size(); ++i)
        ini.set("V", fmt::format("k{}", i), values[i]);
    ASSERT_TRUE(ini.save());
    const IniFile again("values.ini");
    // Using find tells a key that is missing from one with an empty value, which matters for the
    // last value.
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(again.find("V", fmt::format("k{}", i)), values[i]) << "[" << values[i] << "]";
}

TEST_F(Files, ANameThatWouldNotReadBackFailsTheSaveAndLeavesTheFile) {
    ASSERT_TRUE(replaceFile("names.ini", "[s]\r\nk=1\r\n"));
    // Each name would be read back as another name, a comment or a section: "a=b" would become key
    // a, and " k" would lose its blank.
    const std::pair<std::string, std::string> refused[] = {
        {"a]b", "k"}, {" s", "k"}, {"s\t", "k"}, {"s", "a=b"}, {"s", ";k"}, {"s", "#k"},
        {"s", "[k]"}, {"s", " k"}, {"s", "k "},  {"s", ""},    {"s", "k\n"}};
    for (const auto& [section, key] : refused) {
        IniFile ini("names.ini");
        ini.set(section, key, "2");
        // This change is valid, but it must not be saved either: one bad name fails the whole
        // save.
        ini.set("s", "other", "3");
        EXPECT_FALSE(ini.save()) << "[" << section << "] " << key;
        EXPECT_EQ(readFile("names.ini"), "[s]\r\nk=1\r\n") << "[" << section << "] " << key;
    }
    // The same characters do no harm elsewhere: a bracket that opens inside a section's name, a
    // semicolon after a key's first character, or a blank in the middle.
    const std::pair<std::string, std::string> kept[] = {{"a[b", "k;#[]"}, {";s", "k"}, {"s", "a b"}};
    IniFile ini("names.ini");
    for (const auto& [section, key] : kept)
        ini.set(section, key, section + key);
    ASSERT_TRUE(ini.save());
    const IniFile again("names.ini");
    EXPECT_THAT(again.sections(), ElementsAre("s", "a[b", ";s"));
    for (const auto& [section, key] : kept) {
        EXPECT_THAT(again.keys(section), testing::Contains(key)) << "[" << section << "] " << key;
        EXPECT_EQ(again.text(section, key), section + key);
    }
}

/// Every setting of a file, and the text that saving it again gives.
std::pair<std::map<std::pair<std::string, std::string>, std::string>, std::string>
settingsOf(const char* name) {
    std::map<std::pair<std::string, std::string>, std::string> settings;
    const IniFile ini(name);
    for (const std::string& section : ini.sections())
        for (const std::string& key : ini.keys(section))
            settings[{section, key}] = ini.text(section, key);
    return {settings, readTextFile(name).value_or("")};
}

TEST_F(Files, ShippedAndHandWrittenIniFilesReadTheSameOnceEachSettingIsWrittenBack) {
    ASSERT_TRUE(replaceFile("hand.ini", "[Own]\nquoted=\" padded \"\nplain = two words \ntab=\t\"x\"\n"
                                        "empty=\nmixed=\"a\" b\nend=\x1A"));
    std::vector<std::string> names = {"hand.ini"};
    for (const ShippedFile& file : shippedFilesIn("home/"))
        if (toLower(file.name).ends_with(".ini"))
            names.emplace_back(file.name.substr(std::string_view("home/").size()));
    // Besides the file written above, at least eight shipped ones must be found, or the loop would
    // prove little.
    ASSERT_GT(names.size(), 8u);
    for (const std::string& name : names) {
        const auto [before, text] = settingsOf(name.c_str());
        IniFile ini(name);
        // Reading strips the outer quotes and blanks, so writing the plain value back has to add
        // quotes where they are needed.
        for (const auto& [where, value] : before)
            ini.set(where.first, where.second, value);
        ASSERT_TRUE(ini.save()) << name;
        const auto [after, saved] = settingsOf(name.c_str());
        EXPECT_EQ(after, before) << name;
        // Nothing is set on this object, so its save must reproduce the text that the first save
        // left.
        ASSERT_TRUE(IniFile(name).save()) << name;
        EXPECT_EQ(readTextFile(name), saved) << name << ": a second save changes nothing";
    }
    EXPECT_EQ(IniFile("hand.ini").text("Own", "quoted"), " padded ");
    EXPECT_EQ(IniFile("hand.ini").text("Own", "plain"), "two words");
}

TEST_F(Files, TheHomeIsPrivateAndItsFilesAreNeverOverwritten) {
    EXPECT_EQ(fs::status(home.path()).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(hostPath(coreIni)).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(removeFile(coreIni) && replaceFile("NMCORE.INI", "[Norvessa]\nWriteCommunity=mine\n"));
    // The result is an error code, so false means success. Preparing a home that already exists
    // must leave the operator's own file as it is.
    ASSERT_FALSE(prepareHome(home.path()));
    EXPECT_EQ(coreSettingOrShipped("Norvessa", "WriteCommunity"), "mine");
    // The file has no such key, so the value comes from the shipped settings.
    EXPECT_EQ(coreSettingOrShipped("Norvessa", "ReadCommunity"), "tarmok");
}

TEST_F(Files, NothingIsWrittenThroughALinkThatAnotherUserMayHavePlanted) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can leave a link as another user";
    const fs::path shared = home.path() / "shared", secret = home.path() / "secret";
    makeSharedFolder(shared);
    fs::create_directory(home.path() / "private");
    ASSERT_TRUE(replaceHostFile(secret, "secret", FileAccess::Private));
    ASSERT_TRUE(plantLink(secret, shared / "netbootd.out"));
    ASSERT_TRUE(plantLink(home.path() / "private", shared / "logs"));
    // A hard link has no target that could be looked up, and it leads to the same file as the
    // secret's own name.
    fs::create_hard_link(secret, shared / "arpsweep.log");
    // A hard link too: appending writes into whatever the name leads to.
    for (const std::string name : {"netbootd.out", "logs\\hostlink.log", "arpsweep.log"})
        EXPECT_FALSE(appendFile("shared\\" + name, "log")) << name;
    // The hard link is left out here, because a replacement puts a new file under the name and
    // leaves the old contents alone, as is checked further down.
    for (const std::string name : {"netbootd.out", "logs\\hostlink.log"}) {
        EXPECT_FALSE(replaceFile("shared\\" + name, "log")) << name;
        EXPECT_FALSE(FileReplacement(hostPath("shared\\" + name)).ok()) << name;
    }
    EXPECT_EQ(readHostFile(secret), "secret");
    EXPECT_EQ(fs::status(secret).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // The append through the linked folder must not have created its log there.
    EXPECT_TRUE(fs::is_empty(home.path() / "private"));
    EXPECT_TRUE(fs::is_symlink(shared / "netbootd.out"));
    // Nor is a file of ours removed through a folder's link.
    ASSERT_TRUE(replaceHostFile(home.path() / "private" / "stnprobe.log", "kept"));
    EXPECT_FALSE(removeFile("shared\\logs\\stnprobe.log"));
    EXPECT_TRUE(fs::exists(home.path() / "private" / "stnprobe.log"));
    fs::remove(home.path() / "private" / "stnprobe.log");
    // A name that is only linked to elsewhere is replaced, not written through.
    EXPECT_TRUE(replaceFile("shared\\arpsweep.log", "log"));
    EXPECT_EQ(readHostFile(secret), "secret");

    // Our own links are followed there, and another's where nobody else may write.
    ASSERT_TRUE(replaceHostFile(home.path() / "mine", "old"));
    fs::create_symlink(home.path() / "mine", shared / "mine");
    ASSERT_TRUE(plantLink(home.path() / "mine", home.path() / "theirs"));
    EXPECT_TRUE(appendFile("shared\\mine", "+"));
    EXPECT_TRUE(appendFile("theirs", "+"));
    // The replacement goes to the file that the link names, and the link itself stays, which the
    // last check confirms.
    EXPECT_TRUE(replaceFile("theirs", "new"));
    EXPECT_EQ(readHostFile(home.path() / "mine"), "new");
    EXPECT_TRUE(fs::is_symlink(home.path() / "theirs"));
}

TEST_F(Files, AnotherUsersLinkSwappedForOursIsNeverWrittenThrough) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can act as another user";
    // Others may rename what is ours where the folder is not sticky: they put their link in our link's place
    // between the look at its owner and the read of where it leads.
    const TemporaryFolder outside;
    // The home admits only its owner, so the open folder lies outside it. Others get just the
    // right to pass through to it.
    fs::permissions(outside.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const fs::path shared = outside.path() / "open", secret = home.path() / "secret";
    fs::create_directory(shared);
    // Everyone may write here and there is no sticky bit, so another user can rename our link.
    fs::permissions(shared, fs::perms::all);
    ASSERT_TRUE(replaceHostFile(secret, "secret", FileAccess::Private));
    fs::create_symlink(home.path() / "ours.log", shared / "ours");
    ASSERT_TRUE(plantLink(secret, shared / "theirs"));
    int written = 0, tried = 0;
    {
        // The names are swapped for as long as this object lives; leaving the block stops that
        // before the results are checked.
        const NameSwapper swapper(shared / "ours", shared / "theirs");
        for (const auto end = std::chrono::steady_clock::now() + 1s; std::chrono::steady_clock::now() < end;
             ++tried)
            written += appendFile((shared / "ours").string(), "+");
    }
    // Six bytes is the length of "secret", so a single byte added would show.
    EXPECT_EQ(fs::file_size(secret), 6u) << "lines added to our private file";
    // Together with the next check this proves that both links were met during the second.
    // Otherwise the race would not have been tested at all.
    EXPECT_GT(written, 0) << "our link was there for some lines";
    EXPECT_LT(written, tried) << "theirs was there for others";
    // Each successful append adds one byte, so the size must equal the count: no success without a
    // byte written, and no byte without a success.
    EXPECT_EQ(fs::file_size(home.path() / "ours.log"), uintmax_t(written));
}

TEST_F(Files, AWriterGivenOnlyTheNewFilesNameWritesIntoItWhateverTakesItsName) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can leave a link as another user";
    // Where the folder is not sticky, others may put a link of theirs in the new file's place.
    const fs::path shared = home.path() / "open", secret = home.path() / "secret";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all);
    ASSERT_TRUE(replaceHostFile(secret, "secret", FileAccess::Private));
    FileReplacement draft(shared / "PRINTOUT.PDF");
    ASSERT_TRUE(draft.ok());
    // The folder was empty before, so its one entry is the new file under its temporary name.
    const fs::path made = fs::directory_iterator(shared)->path();
    fs::remove(made);
    // The new file has lost its name to the link, but the draft still holds the file itself.
    ASSERT_TRUE(plantLink(secret, made));
    {
        // As a printer's writer opens it.
        const Descriptor file(
            ::open(draft.temporaryPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
        ASSERT_TRUE(file);
        ASSERT_EQ(::write(file.get(), "%PDF", 4), 4);
    }
    EXPECT_EQ(readHostFile(secret), "secret");
    // The path given to the writer must lead to the file that is held open and not to whatever now
    // has its name.
    EXPECT_EQ(readHostFile(draft.temporaryPath()), "%PDF");
    EXPECT_FALSE(draft.commit()) << "the name no longer holds the new file";
    // symlink_status does not follow links, so a link left under the final name would be noticed
    // even if it led nowhere.
    EXPECT_FALSE(fs::exists(fs::symlink_status(shared / "PRINTOUT.PDF")));
}

TEST_F(Files, ADanglingLinkIsWrittenThroughAsAWorkingOneIs) {
    fs::create_directory(home.path() / "real");
    fs::create_symlink(home.path() / "real" / "table.txt", home.path() / "table.txt");
    // A relative target counts from the folder of the link and not from the current directory.
    fs::create_symlink("real/log.txt", home.path() / "log.txt");
    // Here the folder is missing as well as the file, so the write fails; folders are not made on
    // the way.
    fs::create_symlink(home.path() / "gone" / "x", home.path() / "nowhere");
    ASSERT_TRUE(replaceFile("table.txt", "table"));
    ASSERT_TRUE(appendFile("log.txt", "line"));
    EXPECT_FALSE(replaceFile("nowhere", "x"));
    EXPECT_EQ(readHostFile(home.path() / "real" / "table.txt"), "table");
    EXPECT_EQ(readHostFile(home.path() / "real" / "log.txt"), "line");
    for (const char* link : {"table.txt", "log.txt", "nowhere"})
        EXPECT_TRUE(fs::is_symlink(home.path() / link)) << link;
}

TEST_F(Files, TheSuitesFoldersHaveTheirModesUnderAnyUmask) {
    // A mask of 0 takes no rights away, so any mode that is not set explicitly would show up as
    // too wide. The mask belongs to the whole process and is put back before the first check that
    // could leave the test.
    const mode_t before = ::umask(0);
    // The parent folder does not exist either. It must be made readable for others, while the home
    // inside it is for the owner alone.
    const fs::path other = home.path() / "made" / "norvessa";
    const std::error_code error = prepareHome(other);
    ::umask(before);
    ASSERT_FALSE(error) << error.message();
    const auto mode = [](const fs::path& path) { return fs::status(path).permissions(); };
    constexpr fs::perms readable = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                   fs::perms::others_read | fs::perms::others_exec;
    EXPECT_EQ(mode(other), fs::perms::owner_all);
    EXPECT_EQ(mode(other.parent_path()), readable);
    for (const char* folder :
         {"TFTP", "PROFILES", "channels", "channels/template", "channels/template/ether"})
        EXPECT_EQ(mode(other / folder), readable) << folder;
    // Covers every file and folder that was made, not just those named above.
    for (const auto& entry : fs::recursive_directory_iterator(other))
        EXPECT_EQ(mode(entry.path()) & (fs::perms::group_write | fs::perms::others_write), fs::perms::none)
            << entry.path();
}

TEST(Bytes, ReadersAndWritersStopAtTheEnd) {
    Bytes block = hex("01 02 41 42");
    ByteReader reader(block);
    EXPECT_EQ(reader.u16Be(), 0x0102);
    // The bytes 41 42 remain, with no NUL after them. The reader gives an empty text and fails
    // instead of returning "AB" or reading on.
    EXPECT_EQ(reader.terminatedText(), "");
    EXPECT_FALSE(reader.ok());
    // From offset 1 three of the four bytes are left, one too few for a u32. The writer fails
    // without writing a part of it, so the block stays as it was.
    EXPECT_FALSE(ByteWriter(block, 1).u32(0).ok());
    EXPECT_EQ(block, hex("01 02 41 42"));
}

}
}
