// The desktop killed while it writes.
#include "mapview/model/map_file.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "support/fixture.h"
#include "support/process.h"

#include <fmt/format.h>
#include <random>
#include <set>

namespace norvessa::test {
namespace {

// Checks that files stay whole when their writer is killed or has a rival. The first test kills a
// writer process at changing moments, then reads what it left through the norvessa command and
// directly, and expectOneRound demands that the rows come from a single round. The second lets two
// writers add to one boot table at once and looks for each entry. The number of rows has to agree
// with what the writer puts in a round.
constexpr size_t rows = 200;

/// One column of a listing has all its rows, and the same number in each.
void expectOneRound(const Finished& listing, std::string_view separators, size_t column) {
    ASSERT_EQ(listing.status, 0) << listing.errors;
    std::multiset<std::string> numbers;
    for (const std::string& line : splitWords(listing.output, "\n"))
        if (line.starts_with("127."))
            numbers.insert(splitWords(line, separators).at(column));
    // Ends the check on a wrong count, so that the next line has a first element to read. A
    // listing with 120 rows of one round and 80 of the next would pass here and fail below.
    ASSERT_EQ(numbers.size(), rows);
    EXPECT_EQ(numbers.count(*numbers.begin()), rows);
}

TEST_F(RealDesktopTest, EveryFileIsWholeAfterAKillAndTheNextStartWorks) {
    const Process::Environment environment{{"NORVESSA_HOME", home.path()}};
    const std::string shippedTable = readFile("C:\\TFTP\\bootptab.txt").value();
    // A fixed seed gives the same delays in each run.
    std::mt19937 random(1);
    for (int kill = 0; kill < 20; ++kill) {
        Process writer({buildPath("tests/bin/writer")}, environment);
        // The first output shows that the writer is at work; the kill then comes up to 29,999
        // microseconds later.
        ASSERT_TRUE(eventually([&] { return !writer.output().empty(); })) << writer.errors();
        usleep(random() % 30000);
        writer.signal(SIGKILL);
        // The writer must be gone before its files are read.
        writer.wait();

        expectOneRound(run({suiteCommand("norvessa"), "devices", "list"}, environment), ",", 2);
        expectOneRound(run({suiteCommand("norvessa"), "host", "list"}, environment), " ", 1);
        // Wrapped as a finished listing with status 0, the file goes through the same check;
        // column 1 after "=" is the value.
        expectOneRound({0, readTextFile("round.ini").value()}, "=", 1);
        const auto map = mapview::parseMapFile(asBytes(readFile("round.plm").value()));
        ASSERT_TRUE(std::holds_alternative<mapview::MapFile>(map));
        EXPECT_EQ(std::get<mapview::MapFile>(map).map.model.segments.size(), rows);
        const std::string table = readFile("C:\\TFTP\\bootptab.txt").value();
        EXPECT_TRUE(table.starts_with(shippedTable) && table.ends_with('\n') &&
                    contains(table, "0A3C7E000001"))
            << table;
    }
}

TEST(BootTableWriters, TwoProgramsThatAddEntriesAtOnceLoseNone) {
    // Two desktops, each with a home of its own, on one table.
    const TemporaryFolder shared, one, other;
    const std::string root = shared.path().string() + "/";
    constexpr int entries = 40;
    ASSERT_TRUE(replaceHostFile(shared.path() / "bootptab.txt", "# devices\r\n"));
    // Both writers are started before either is waited for, so that their work overlaps.
    Process first({buildPath("tests/bin/writer"), "boot", root, "1", std::to_string(entries)},
                  {{"NORVESSA_HOME", one.path()}});
    Process second({buildPath("tests/bin/writer"), "boot", root, "2", std::to_string(entries)},
                   {{"NORVESSA_HOME", other.path()}});
    EXPECT_EQ(first.wait(), 0) << first.errors();
    EXPECT_EQ(second.wait(), 0) << second.errors();
    const std::string table = readHostFile(shared.path() / "bootptab.txt").value_or("");
    for (int writer = 1; writer <= 2; ++writer)
        for (int i = 1; i <= entries; ++i)
            EXPECT_TRUE(contains(table, fmt::format("|ip=127.0.{}.{}|", writer, i))) << writer << " " << i;
    // 40 lines from each writer and the "# devices" line make 81; more would mean an entry written
    // twice.
    EXPECT_EQ(std::ranges::count(table, '\n'), 2 * entries + 1);
}

}
}
