// Command templates, the wait for the client, temporary files and status lines.
#include "discovery/scankit/scankit.h"
#include "platform/files.h"
#include "platform/programs.h"
#include "platform/text.h"
#include "shared/discovery_results.h"
#include "support/fixture.h"

namespace norvessa::test {
namespace {

using namespace scankit;
using testing::ElementsAre;
using ScankitPrograms = DesktopTest;

std::string expand(const char* pattern, const char* file = "L", const tagNETADDR* device = nullptr) {
    char line[2000] = "refused";
    UIFORMATCOMMANDLINE(pattern, line, sizeof line, device, "rd", nullptr, 30, file, 0, 7, 0, 9);
    return line;
}

TEST_F(ScankitPrograms, TemplatesAreFilledInAndValuesStayInTheirArgument) {
    const tagNETADDR device = address("10.0.0.1");
    EXPECT_EQ(expand("prog  -c%u -k%s -f%s -g%d"), "prog -k7 -fL -g0");
    EXPECT_EQ(expand("-I%03d ~n -n%s -p1 -s2 -m%u -i%u -r%s -w%s -t%s -x%s ~y -"),
              " -I007 -i9 -rrd -t30 -x%s ~y -");
    EXPECT_EQ(expand("prog -nXYZ ~n", nullptr, &device), "prog -n10.0.0.1 10.0.0.1");
    EXPECT_EQ(expand("prog -f%s%n%s -g%s"), "prog -fL%n%s -g0");
    EXPECT_THAT(splitCommandLine(expand("prog -f%s", "a\" -g1 \"%s")), ElementsAre("prog", "-fa\" -g1 \"%s"));
    EXPECT_EQ(expand("prog -f%s", std::string(505, 'x').c_str()), "refused");
}

TEST_F(ScankitPrograms, TheWaitForAClientWithoutAWindowEnds) {
    registerProgram({"scandesk", [](const Launch&) { return runMessageLoop(); }});
    const Millis before = now();
    EXPECT_EQ(UIISDISCCLIENTRUNNING(), 0);
    EXPECT_EQ(now() - before, 20s);

    registerProgram({"scandesk", [](const Launch&) {
                         sleepFor(5s);
                         createWindow({"", "DiscoveryClient"});
                         sleepFor(1s);
                         return 0;
                     }});
    EXPECT_EQ(UIISDISCCLIENTRUNNING(), 1);
}

TEST_F(ScankitPrograms, TheTemporaryFileCounterOnlyGrows) {
    char name[20], path[255];
    for (int number = 1; number <= 100; ++number) {
        ASSERT_TRUE(BGETTEMPFILE(name, sizeof name, path, sizeof path) &&
                    BGETTEMPFILE(name, sizeof name, path, sizeof path));
        ASSERT_EQ(name, "disc" + std::to_string(number) + ".tmp");
        ASSERT_TRUE(appendFile(path, "x"));
    }
    EXPECT_EQ(BGETTEMPFILE(name, sizeof name, path, sizeof path), 0);
    EXPECT_EQ(BDELETEALLTEMPFILES(), 1);
    EXPECT_FALSE(fileExists(path));
    EXPECT_EQ(BGETTEMPFILE(name, sizeof name, path, sizeof path), 0);
}

TEST_F(ScankitPrograms, AFullListDropsItsOldestStatusLine) {
    std::vector<std::string> lines;
    const HWND list = createWindow({"", "", [&](const MSG& msg) -> LRESULT {
                                        if (msg.message == LB_DELETESTRING)
                                            lines.erase(lines.begin() + msg.wParam);
                                        if (msg.message != LB_ADDSTRING)
                                            return 0;
                                        if (lines.size() == 2)
                                            return LB_ERRSPACE;
                                        lines.emplace_back(fromLParam<char>(msg.lParam));
                                        return std::ssize(lines) - 1;
                                    }});
    EXPECT_EQ(_UISHOWDISCSTATUSINSCANDESKWND(0, list, 0, 3010), 1);
    EXPECT_EQ(_UISHOWDISCSTATUSINSCANDESKWND(0, list, 0, 3028, 5), 1);
    EXPECT_EQ(_UISHOWDISCSTATUSINSCANDESKWND(0, list, 0, 0, std::string(300, '%').c_str()), 1);
    EXPECT_EQ(_UISHOWDISCSTATUSINSCANDESKWND(0, list, 0, 3025), 0);
    EXPECT_THAT(lines, ElementsAre("Calling App CallBack Function For IPX. (5)\n", std::string(255, '%')));
    destroyWindow(list);
}

}
}
