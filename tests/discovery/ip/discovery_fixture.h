// The whole suite's programs on simulated devices.
#pragma once

#include "launcher/suite.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/programs.h"
#include "platform/text.h"
#include "services/devdb/agntbook.h"
#include "services/devdb/unitrecs.h"
#include "simnet/agents.h"
#include "support/fixture.h"

#include <fmt/format.h>

namespace norvessa::test {

class IpDiscovery : public DesktopTest {
protected:
    IpDiscovery() { launcher::registerSuite(); }

    /// The exit status of a run; -1 when it has not ended by itself after an hour.
    static int runProgram(const std::string& commandLine) {
        const std::vector<std::string> words = splitCommandLine(commandLine);
        const auto status = std::make_shared<int>(-1);
        startTask(words[0], [=] {
            return *status = findProgram(words[0])->main({{words.begin() + 1, words.end()}});
        });
        waitUntil([=] { return *status >= 0; }, 1h);
        return *status;
    }

    static std::string attribute(const std::string& device, DevAttr which) {
        const DevDb db;
        std::string value = "(missing)";
        vGetDevAttr(db, lGetDevRecByNetAddr(db, address(device)), which, value);
        return value;
    }

    simnet::Agents agents;
};

}
