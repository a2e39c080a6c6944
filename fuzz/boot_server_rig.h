// A boot server on a simulated desktop, for the BOOTP and TFTP fuzz targets.
#pragma once

#include "bootcfg/server/reports.h"
#include "platform/files.h"
#include "support/test_desktop.h"

namespace norvessa::bootcfg {

/// Lies outside the TFTP root, so no client may learn of it or change it.
constexpr std::string_view secretFile = "C:\\TFTP2";
constexpr std::string_view secret = "not for any client";

inline void require(bool condition) {
    if (!condition)
        std::abort();
}

struct BootServerRig {
    test::TestDesktop desktop;
    Server server;
    FailureReports reports{server};

    BootServerRig() {
        require(replaceFile(secretFile, secret));
        server.registeredApps = [] { return 1; };
        server.log.verbose = Debug;
        server.log.bLogOK = true;
        server.log.window = [](const std::string&, const std::string& line) {
            require(std::ranges::none_of(line, [](unsigned char c) { return std::iscntrl(c); }));
        };
        server.table.load(
            "a|ht=1|ha=0A3C7E000001|ip=10.0.0.2|hd=C:\\TFTP|bf=a|sm=255.0.0.0|gw=10.0.0.9|bs|hn\n"
            "b|ht=6|ha=0A3C7E000002|ip=10.0.0.3|dt=hub|T129=\"text\"\n"
            "c|ht=2|ha=01|ip=10.0.0.1\n",
            server.log);
        restock();
    }

    /// A root with one file of three blocks and one link that leads out.
    static void restock() {
        const std::filesystem::path root = hostPath("C:\\TFTP");
        std::filesystem::remove_all(root);
        std::filesystem::create_directory(root);
        std::filesystem::create_directory_symlink("..", root / "up");
        require(appendFile("C:\\TFTP\\a", std::string(511, 'x') + "\r\n\r" + std::string(600, '\n')));
    }
};

}
