// The fixtures of every test that needs a desktop. Both fail a test that leaks a block or leaves one locked.
#pragma once

#include "shared/messages.h"
#include "support/test_desktop.h"

#include <gmock/gmock.h>

namespace norvessa::test {

/// The virtual clock and the in-memory network.
class DesktopTest : public testing::Test, public TestDesktop {
public:
    explicit DesktopTest(Backend backend = Backend::Simulated) : TestDesktop(backend) {}

    /// Lets every task do what it can without time passing to speak of.
    static void settle() { runFor(1ms); }
    /// Lets time pass while the test's own windows get their messages.
    static void runFor(Millis duration) {
        pumpUntil([] { return false; }, duration);
    }

protected:
    void TearDown() override {
        if (!desktopEnding() && !enumWindows().empty())
            shutDownSuite();
        EXPECT_EQ(finish(), "") << "global blocks were left behind";
    }
};

/// The real clock and real sockets, for tests with real peers.
class RealDesktopTest : public DesktopTest {
public:
    RealDesktopTest() : DesktopTest(Backend::Real) {}
};

}
