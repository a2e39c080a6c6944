// The four libraries as a program outside the suite finds them: installed into a prefix of their own, and
// linked by plain C programs through pkg-config.
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "support/fixture.h"
#include "support/process.h"
#include "support/snmp_peers.h"

#include <fmt/format.h>
#include <set>
#include <sqlite3.h>

namespace norvessa::test {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr const char* libraries[] = {"agentset", "panelkit", "probelnk", "scankit"};
#ifdef __SANITIZE_ADDRESS__
constexpr const char* sanitizers =
    "-fsanitize=address,undefined"; // The installed libraries need their runtime.
#else
constexpr const char* sanitizers = "";
#endif

std::set<std::string> namesIn(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename());
    return names;
}

/// The read and write communities of the device whose CFG file is `cfgFile`, as the database holds them.
std::string communitiesOf(const fs::path& database, const std::string& cfgFile) {
    sqlite3* connection = nullptr;
    sqlite3_stmt* statement = nullptr;
    std::string found;
    if (sqlite3_open_v2(database.c_str(), &connection, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(connection,
                           "SELECT read_community || ' ' || write_community FROM devices WHERE cfg_file = ?",
                           -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_bind_text(statement, 1, cfgFile.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
        found = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(connection);
    return found;
}

class Outside : public testing::Test {
protected:
    void SetUp() override {
        const Finished install = run({"cmake", "--install", buildPath(""), "--prefix", prefix.path()});
        ASSERT_EQ(install.status, 0) << install.errors;
    }

    /// Compiles one C file as an outside programmer would; empty when that fails.
    fs::path compile(const fs::path& source, const std::string& library, const std::string& language = "c") {
        const fs::path program =
            work.path() / (source.stem().string() + (language == "c" ? "_in_c" : "_in_cpp"));
        // A C declaration without (void) takes any arguments unchecked.
        const std::string standard = language == "c" ? "-std=c99 -Wstrict-prototypes" : "-std=c++20";
        // As README.md has it, with nothing further, and the package path relative to where it builds.
        const Finished built = run(
            {"sh", "-c",
             fmt::format("{} {} {} -pedantic -Wall -Wextra -Werror -x {} \"$0\" -o \"$1\" $(pkg-config "
                         "--cflags --libs {})",
                         language == "c" ? "cc" : "c++", standard, sanitizers, language == "c" ? "c" : "c++",
                         library),
             source, program},
            {{"PKG_CONFIG_PATH", fs::relative(prefix.path() / "lib/pkgconfig", work.path())}}, work.path());
        EXPECT_EQ(built.status, 0) << built.errors;
        return built.status == 0 ? program : fs::path();
    }
    static fs::path outside(const std::string& name) { return sourcePath("tests/system/outside/" + name); }

    const TemporaryFolder prefix, work;
};

TEST_F(Outside, ThePrefixHoldsTheFourLibrariesAndTheirHeadersAndKeepsTheRestApart) {
    EXPECT_EQ(namesIn(prefix.path() / "lib"),
              (std::set<std::string>{"libagentset.so", "libpanelkit.so", "libprobelnk.so", "libscankit.so",
                                     "norvessa", "pkgconfig"}));
    EXPECT_EQ(namesIn(prefix.path() / "include/norvessa"),
              (std::set<std::string>{"agentset.h", "panelkit.h", "probelnk.h", "scankit.h"}));
    EXPECT_EQ(namesIn(prefix.path() / "lib/pkgconfig"),
              (std::set<std::string>{"agentset.pc", "panelkit.pc", "probelnk.pc", "scankit.pc"}));
    EXPECT_TRUE(namesIn(prefix.path() / "lib/norvessa").contains("libnv_platform.so"));
    EXPECT_EQ(namesIn(prefix.path() / "share/norvessa"), std::set<std::string>{"attributes.txt"});
    for (const char* library : libraries)
        EXPECT_THAT(run({"ldd", prefix.path() / "lib" / (std::string("lib") + library + ".so")}).output,
                    Not(HasSubstr("not found")))
            << library;
    // Each header alone, and all four together, in either language.
    for (const char* language : {"c", "c++"}) {
        for (const char* library : libraries) {
            const fs::path alone = work.path() / (std::string(library) + "_alone.c");
            ASSERT_TRUE(replaceFile(
                alone.string(),
                fmt::format("#include <norvessa/{}.h>\nint main(void) {{ return 0; }}\n", library)));
            EXPECT_FALSE(compile(alone, library, language).empty()) << library << " as " << language;
        }
        EXPECT_FALSE(compile(outside("all_headers.c"), "probelnk", language).empty()) << language;
    }
}

TEST_F(Outside, AProgramBuiltThroughPkgConfigStartsFromAnywhereAndFindsTheAttributeTable) {
    const fs::path program = compile(outside("probelnk_table.c"), "probelnk");
    ASSERT_FALSE(program.empty());
    const Finished runPath = run({"readelf", "-d", program});
    EXPECT_THAT(runPath.output, HasSubstr(fmt::format("[{}]", (prefix.path() / "lib").string())));
    const Finished datadir = run({"pkg-config", "--variable=datadir", "probelnk"},
                                 {{"PKG_CONFIG_PATH", prefix.path() / "lib/pkgconfig"}});
    EXPECT_EQ(datadir.output, (prefix.path() / "share/norvessa").string() + "\n");
    const fs::path table = prefix.path() / "share/norvessa/attributes.txt";
    const Finished done = run({program, table, "etherStatsPkts", "channelMatches", "sysName", "none"},
                              {{"NORVESSA_HOME", work.path() / "home"}}, "/");
    EXPECT_EQ(done.status, 0) << done.errors;
    // The records that hold pointers grow by 4 bytes for each on 64-bit machines, as docs/probelnk.md says.
    EXPECT_THAT(splitWords(done.output, "\n"),
                ElementsAre("etherStatsPkts 5", "channelMatches 133", "sysName 174", "none 0", "sysName 174",
                            "sizes 24 1730 12 36 1876", "long get 0"));
}

TEST_F(Outside, ScankitStepsNoFurtherThanTheLastAddressAndWritesNoEntryThatItCannotRead) {
    const fs::path program = compile(outside("scankit_limits.c"), "scankit");
    ASSERT_FALSE(program.empty());
    const std::string input = (work.path() / "limits.ini").string();
    ASSERT_TRUE(replaceFile(input, "[IPXDiscoveryList]\nTotalIPXServers=0\n"));
    fs::create_directory(work.path() / "home");
    const Finished done = run({program, input}, {{"NORVESSA_HOME", work.path() / "home"}});
    EXPECT_EQ(done.status, 0) << done.errors;
    EXPECT_THAT(
        splitWords(done.output, "\n"),
        ElementsAre("after 255.254.254.253: 1 255.254.254.254", "after 255.254.254.254: 0",
                    "after 255.255.255.254: 0", "after 255.255.255.255: 0",
                    "last of 10.1.2.200/26: 10.1.2.255", "server of 60 characters: -1002, read back 0",
                    "server of 48 characters: 1, read back 1", "server of 0 characters: -1002, read back 1",
                    "server of 7 characters: -1002, read back 1", "type of 60 characters: -1002, read back 0",
                    "preferred type of 60 characters: 0, read back 0", "routers: -1002, read back 0",
                    "schedule 1 0, read back 15 -1 -1"));
    EXPECT_THAT(readTextFile(input).value_or(""),
                Not(HasSubstr("ABCDEFGHIJKLMNOPQRSTUVWXYZABCDEFGHIJKLMNOPQRSTUVW")));
}

TEST_F(Outside, ScankitStepsThroughAddressesAndReadsAndExtendsAnInputFile) {
    const fs::path program = compile(outside("scankit_user.c"), "scankit");
    ASSERT_FALSE(program.empty());
    const std::string input = (work.path() / "in.ini").string();
    ASSERT_TRUE(replaceFile(input, "[RangePingList]\nRangeCount=2\nRange1=10.0.0.9-10.0.0.1\n"
                                   "Range2=10.0.1.1-10.0.1.4\n[IPXDiscoveryList]\nTotalIPXServers=1\n"
                                   "IPXServer1=main\n"));
    const Finished done = run({program, input}, {{"NORVESSA_HOME", work.path() / "home"}});
    EXPECT_EQ(done.status, 0) << done.errors;
    EXPECT_THAT(splitWords(done.output, "\n"),
                ElementsAre("first 10.0.0.1", "last 10.0.0.9", "in the range 9", "after 10.0.0.254 10.0.1.0",
                            "-f gives LIST", "2 ranges of 13 addresses in 44 bytes",
                            "second range ends at 10.0.1.4", "append 1", "2 servers, the last NEW",
                            "stale 0 0 0 0, empty 0"));
    EXPECT_THAT(readTextFile(input).value_or(""),
                HasSubstr("TotalIPXServers=2\nIPXServer1=main\nIPXServer2=NEW"));
}

TEST_F(Outside, TwoProgramsThatSetSettingsOfOneFileAtOnceLoseNoneAndNoValueEndsALine) {
    const fs::path program = compile(outside("scankit_writer.c"), "scankit");
    ASSERT_FALSE(program.empty());
    const Process::Environment home{{"NORVESSA_HOME", work.path() / "home"}};
    fs::create_directory(work.path() / "home");
    // Keys of the string table, ten for each program, set in [Log] of DISCOVER.INI.
    const std::string section = "2003";
    std::vector<std::string> first = {program, "set", section}, second = first,
                             all = {program, "missing", section};
    for (int key = 2060; key < 2080; ++key)
        (key < 2070 ? first : second).push_back(std::to_string(key));
    all.insert(all.end(), first.begin() + 3, first.end());
    all.insert(all.end(), second.begin() + 3, second.end());
    int roundsWithLosses = 0;
    constexpr int rounds = 30;
    for (int round = 0; round < rounds; ++round) {
        fs::remove(work.path() / "home/DISCOVER.INI");
        Process one(first, home), other(second, home);
        ASSERT_EQ(one.wait(), 0) << one.errors();
        ASSERT_EQ(other.wait(), 0) << other.errors();
        const Finished missing = run(all, home);
        ASSERT_EQ(missing.status, 0) << missing.errors;
        roundsWithLosses += !missing.output.empty();
    }
    EXPECT_EQ(roundsWithLosses, 0) << "of " << rounds;
    // A list that both extend at once: each call makes its list from the one in the file.
    const std::string input = (work.path() / "servers.ini").string();
    std::vector<std::string> servers = {program, "servers", input}, others = servers;
    for (int i = 0; i < 15; ++i) {
        servers.push_back(fmt::format("ONE{}", i));
        others.push_back(fmt::format("TWO{}", i));
    }
    Process one(servers, home), other(others, home);
    ASSERT_EQ(one.wait(), 0) << one.errors();
    ASSERT_EQ(other.wait(), 0) << other.errors();
    const IniFile list(input);
    EXPECT_EQ(list.text("IPXDiscoveryList", "TotalIPXServers"), "30");
    EXPECT_EQ(list.keys("IPXDiscoveryList").size(), 31u);
    // A line end or a Ctrl-Z would end the value's line or the file, so such a value is refused.
    const Finished values = run({program, "values", section, "2060"}, home);
    EXPECT_EQ(values.status, 0) << values.errors;
    EXPECT_THAT(splitWords(values.output, "\n"), ElementsAre("0 [2060]", "0 [2060]", "0 [2060]", "1 [a b]"));
}

TEST_F(Outside, AgentsetPutsNoCommunityThatWouldMakeALineOfItsOwnInACfgFile) {
    const fs::path program = compile(outside("agentset_values.c"), "agentset");
    ASSERT_FALSE(program.empty());
    const std::string cfg = (work.path() / "dev.cfg").string();
    ASSERT_TRUE(replaceFile(cfg, "read-community pub\r\n"));
    const Finished done = run({program, cfg}, {{"NORVESSA_HOME", work.path() / "home"}});
    EXPECT_EQ(done.status, 0) << done.errors;
    EXPECT_THAT(splitWords(done.output, "\n"), ElementsAre("0 0", "0 0", "0 0", "0 0", "1"));
    EXPECT_EQ(readFile(cfg), "# read-community pub\r\n# write-community w\r\nread-community pub\r\n");

    // Two programs at once: each call's two lines are kept.
    constexpr int times = 40;
    Process one({program, cfg, std::to_string(times)}, {{"NORVESSA_HOME", work.path() / "home"}});
    Process other({program, cfg, std::to_string(times)}, {{"NORVESSA_HOME", work.path() / "home"}});
    EXPECT_EQ(one.wait(), 0) << one.errors();
    EXPECT_EQ(other.wait(), 0) << other.errors();
    EXPECT_EQ(std::ranges::count(readFile(cfg).value_or(""), '\n'), 3 + 2 * 2 * times);
}

TEST_F(Outside, AgentsetListsTheModuleMapEntersADeviceAndLogsInTheHomeButOpensNoDialog) {
    const fs::path program = compile(outside("agentset_user.c"), "agentset");
    ASSERT_FALSE(program.empty());
    // The suite's own first command makes the home, with its boot server's settings and images.
    const Process::Environment home{{"NORVESSA_HOME", work.path() / "home"}};
    ASSERT_EQ(run({prefix.path() / "bin/norvessa", "devices", "list"}, home).status, 0);
    const Finished done = run({program}, home, work.path());
    EXPECT_EQ(done.status, 0) << done.errors;
    EXPECT_THAT(splitWords(done.output, "\n"),
                ElementsAre("module 1 2.1 410h21.img en21.cfg", "module 3 3.0 420m30.img en30.cfg",
                            "module 2 2.1 610h21.img tr21.cfg", "module 4 3.0 620m30.img tr30.cfg",
                            "module 20 1.0 card10.img ", "module 5 1.0 probe10.img ",
                            "boot table C:\\TFTP\\bootptab.txt", "dialog 0", "communities r w", "stored 1"));
    EXPECT_EQ(readFile((work.path() / "home/bare.cfg").string()),
              "# read-community old\r\n# write-community older\r\nread-community \"r\"\r\nwrite-community "
              "\"w\"\r\n");
    EXPECT_FALSE(fs::exists(work.path() / "bare.cfg"));
    // The device took the communities of the CFG file in the home.
    EXPECT_EQ(communitiesOf(work.path() / "home/devices.db", "bare.cfg"), "r w");
    EXPECT_THAT(
        readTextFile((work.path() / "home/TFTP/bootptab.txt").string()).value_or(""),
        testing::EndsWith("\noutside|ht=ethernet|ha=0A3C7E000009|ip=10.0.0.9|hd=C:\\TFTP|bf=410h21.img\n"));
}

TEST_F(Outside, PanelkitConvertsARecorderRecordAndHandsOutIdsWithoutADesktop) {
    const fs::path program = compile(outside("panelkit_user.c"), "panelkit");
    ASSERT_FALSE(program.empty());
    const Finished done = run({program}, {{"NORVESSA_HOME", work.path() / "home"}});
    EXPECT_EQ(done.status, 0) << done.errors;
    EXPECT_EQ(done.output, "count 1, recorder.ini, type 2, interval 0, zoom 0 to 10, options 01008080, value "
                           "10.0, slot 3\nids 1 1 2\nhandle 00020002\n");
}

TEST_F(Outside, ProbelnkAsksSnmpd) {
    ASSERT_TRUE(enterNetworkNamespace());
    const fs::path program = compile(sourcePath("docs/probelnk_example.c"), "probelnk");
    ASSERT_FALSE(program.empty());
    const Snmpd snmpd("127.0.0.2", "sysName agent\nsysLocation cellar");
    Process example({program, "tarmok", "127.0.0.2"},
                    {{"RERUVARAZ", "."}, {"NORVESSA_HOME", work.path() / "none"}});
    ASSERT_TRUE(eventually([&] { return contains(example.output(), "listening"); }, 60s)) << example.errors();
    EXPECT_EQ(example.output(), "127.0.0.2 get: attribute 174 is agent\n"
                                "127.0.0.2 getnext: attribute 175 is cellar\n"
                                "listening\n");
}

}
}
