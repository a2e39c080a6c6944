// What each program does with a word of its command line that it does not take, as a command of its own.
#include "platform/programs.h"
#include "platform/text.h"
#include "support/fixture.h"
#include "support/process.h"

namespace norvessa::test {
namespace {

using testing::HasSubstr;
using testing::Not;

// Runs the suite's programs as child processes, each test in its own network namespace and
// temporary home, and judges them by exit status and printed text. The first test expects a
// refusal that names the unknown word and shows the usage; the second expects netbootd and
// nodescan to carry on without that complaint.
TEST(CommandLines, AWordThatAProgramDoesNotTakeIsRefusedWithItsUsage) {
    ASSERT_TRUE(enterNetworkNamespace());
    const TemporaryFolder home;
    const Process::Environment environment{{"NORVESSA_HOME", home.path()}};
    for (const char* line :
         {"statmon -x", "gridmon -z", "hostlink -x", "mapfeed --bogus", "paneld x", "sheetd -s",
          "marquell -m", "scandesk -d", "norvessa-sample -v", "arpsweep -n127.0.0.0 -q",
          "bindscan -fipx.ini -g0 -z", "norvessa -zz", "norvessa stop now"}) {
        std::vector<std::string> words = splitWords(line);
        // Just the program's name is turned into a path. The message is looked up with
        // words.back(), so the word to be refused must stand last in its line: "now" in "norvessa
        // stop now", not "stop".
        words.front() = suiteCommand(words.front());
        const Finished ended = run(words, environment);
        EXPECT_EQ(ended.status, usageStatus) << line;
        EXPECT_THAT(ended.errors,
                    AllOf(HasSubstr("unknown option \"" + words.back() + "\"\n"), HasSubstr("usage: ")))
            << line;
    }
    for (const char* program : {"nodediag", "paneld", "sheetd", "norvessa", "segmap"})
        EXPECT_THAT(run({suiteCommand(program), "--help"}).output,
                    testing::StartsWith("usage: " + std::string(program)));
}

TEST(CommandLines, NetbootdAndNodescanPassOverWordsThatTheyDoNotKnow) {
    ASSERT_TRUE(enterNetworkNamespace());
    const TemporaryFolder home;
    const Process::Environment environment{{"NORVESSA_HOME", home.path()}};
    Process netbootd({suiteCommand("netbootd"), "-q", "-d2"}, environment);
    const Finished nodescan = run({suiteCommand("nodescan"), "-g0", "-q"}, environment);
    EXPECT_NE(nodescan.status, usageStatus);
    EXPECT_THAT(nodescan.errors, Not(HasSubstr("unknown option")));
    // A wait that gives -1 means the process was still running when the time ran out, so netbootd
    // has started and stayed up.
    EXPECT_EQ(netbootd.wait(2s), -1) << netbootd.errors();
    EXPECT_THAT(netbootd.errors(), Not(HasSubstr("unknown option")));
}

}
}
