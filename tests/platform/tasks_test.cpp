// Tasks, messages, timers and global memory working together.
#include "platform/atoms.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/programs.h"
#include "support/fixture.h"

namespace norvessa::test {
namespace {

using testing::ElementsAre;
using Tasks = DesktopTest;

// The window is read as soon as startTask() returns, so the new task must by then have run as far
// as its message loop. The procedure is captured by copy because it is needed after this function
// has returned, while the local window variable is written only before that.
HWND startServer(WindowProc procedure) {
    HWND window = 0;
    startTask("server", [&window, procedure] {
        window = createWindow({"Server", "The Server", procedure});
        return runMessageLoop();
    });
    return window;
}

TEST_F(Tasks, ASentMessageRunsAsTheReceiverAndAPostedOneInItsOwnTime) {
    std::vector<std::pair<TaskId, TaskId>> calls;
    const HWND server = startServer([&](const MSG& msg) -> LRESULT {
        if (msg.message == WM_USER)
            calls.emplace_back(currentTask(), runningTask());
        // The counter lives in per-task state. The sent message is handled first and returns 1,
        // and the test's own counter is still 0 at the end, so the increments went to the
        // receiver.
        return msg.message == WM_USER ? ++taskState<int>() : 0;
    });
    const TaskId task = windowTask(server);
    EXPECT_EQ(findWindowByTitle("the server"), server);
    postMessage(server, WM_USER);
    EXPECT_EQ(sendMessage(server, WM_USER), 1);
    settle();
    // The sent message overtakes the one posted before it. While it is handled the server is the
    // current task but the sender is still the running one; the posted message waits for settle()
    // and sees the server as both.
    EXPECT_THAT(calls, ElementsAre(std::pair(task, currentTask()), std::pair(task, task)));
    EXPECT_EQ(taskState<int>(), 0);
}

TEST_F(Tasks, ATaskCannotEndWhileASenderWaitsInsideItsProcedure) {
    bool aliveAfterWait = false;
    const HWND server = startServer([&](const MSG& msg) {
        if (msg.message == WM_USER) {
            // The quit request is queued before the sleep, so the server's loop could finish while
            // the sender is still inside this call. The window has to last until the procedure
            // returns, and only then may the task end.
            postQuitMessage();
            sleepFor(1s);
            aliveAfterWait = isWindow(msg.hwnd);
        }
        return 0;
    });
    sendMessage(server, WM_USER);
    EXPECT_TRUE(aliveAfterWait);
    settle();
    EXPECT_FALSE(isWindow(server));
}

TEST_F(Tasks, AStarterCannotEndWhileItsNewTaskWaitsInsideItsProcedure) {
    // An empty optional tells a procedure that never got past its sleep from one that found its
    // window gone.
    std::optional<bool> aliveAfterWait;
    const WindowProc procedure = [&](const MSG& msg) {
        if (msg.message == WM_USER) {
            sleepFor(1s);
            aliveAfterWait = isWindow(msg.hwnd);
        }
        return 0;
    };
    const TaskId starter = startTask("starter", [&] {
        const HWND window = createWindow({"Starter", "", procedure});
        // The new task runs at once and calls back into the starter's window. When that call
        // sleeps, the starter goes on to its return, but its end must be held back until the call
        // is over.
        startTask("started", [window] { return static_cast<int>(sendMessage(window, WM_USER)); });
        return 0;
    });
    sleepFor(2s);
    EXPECT_EQ(aliveAfterWait, true);
    EXPECT_FALSE(isTask(starter));
}

TEST_F(Tasks, AnEndedTaskGivesBackItsWindowsTimersAndUndeliveredBlocks) {
    HWND window = 0;
    int status = 0;
    const TaskId task = startTask("short", [&] {
        window = createWindow({"Short"});
        setTimer(window, 1, 10ms);
        // This timer falls due during the sleep, but sleeping dispatches nothing, so the callback
        // must not run then, nor after the task has ended.
        setTimer(0, 0, 10ms, [] { ADD_FAILURE(); });
        sleepFor(1s);
        return 7;
    });
    onTaskEnd(task, [&](int result) { status = result; });
    // The short task never takes messages, so this block is still queued when it ends. The later
    // post is refused, and its block must be freed as well for liveBlocks() to be empty.
    EXPECT_TRUE(postBlock(window, WM_USER, 0, globalAlloc(10)));
    sleepFor(2s);
    EXPECT_EQ(status, 7);
    EXPECT_FALSE(isTask(task));
    EXPECT_FALSE(postBlock(window, WM_USER, 0, globalAlloc(10)));
    EXPECT_TRUE(liveBlocks().empty());
}

TEST_F(Tasks, TicksMergeWhileNotTakenAndAKilledTimerLeavesNone) {
    Mailbox box;
    setTimer(box.window, 5, 100ms);
    sleepFor(1050ms);
    runFor(300ms);
    // Ten ticks fall due in the first 1050 ms but merge into one. Those at 1100, 1200 and 1300 ms
    // follow, which makes 4.
    EXPECT_EQ(box.received.size(), 4u);
    sleepFor(100ms);
    // The tick of 1400 ms is already due but not taken, and killing the timer must remove it too.
    killTimer(box.window, 5);
    runFor(1s);
    EXPECT_EQ(box.received.size(), 4u);
}

TEST_F(Tasks, ALoopThatPeeksAndYieldsLetsTimePass) {
    const Millis start = now();
    int turns = 0;
    const TaskId task = startTask("poller", [&] {
        // Nothing here sleeps, so the virtual clock moves only if yield() lets it. Fewer than 110
        // turns in 1000 ms means that a turn takes about 9 ms or more.
        for (; now() < start + 1s; ++turns, yield())
            peekMessage();
        return 0;
    });
    EXPECT_TRUE(waitUntil([=] { return !isTask(task); }, 2s));
    EXPECT_LT(turns, 110);
}

TEST_F(Tasks, BroadcastsReachOnlyTopLevelWindowsAndOwnedOnesGoWithTheirOwner) {
    Mailbox top;
    const HWND child = createWindow({"Child", "",
                                     [](const MSG& msg) {
                                         EXPECT_NE(msg.message, WM_QNDX_DB_CHANGE);
                                         return 0;
                                     },
                                     top.window, true});
    postMessage(HWND_BROADCAST, registerWindowMessage("wm_qndx_db_change"), 4, 9);
    EXPECT_EQ(top.await(WM_QNDX_DB_CHANGE)->lParam, 9);
    settle();
    destroyWindow(top.window);
    // The child was created with the other window as its owner, so destroying that one must take
    // it along.
    EXPECT_FALSE(isWindow(child));
    // A procedure that answers -1 to its creation refuses the window, and createWindow() returns
    // 0.
    EXPECT_EQ(createWindow({"Refusing", "", [](const MSG&) { return -1; }}), 0);
}

TEST_F(Tasks, PumpingStopsAtAChosenMessageAndLeavesItQueued) {
    Mailbox box;
    postMessage(box.window, WM_USER);
    postMessage(box.window, WM_CLOSE);
    // The condition is never true, so the result is false. It is the filter that ends the pumping,
    // before the hour is up: WM_USER is delivered and WM_CLOSE stays in the queue.
    EXPECT_FALSE(pumpUntil([] { return false; }, 1h, [](const MSG& msg) { return msg.message == WM_CLOSE; }));
    EXPECT_EQ(box.received.size(), 1u);
    EXPECT_TRUE(isMessageQueued(box.window, WM_CLOSE));
}

TEST_F(Tasks, EvenATaskThatKeepsWaitingEndsWithTheDesktop) {
    // The loop has no way out, so endTasks() has to break into the sleep. The return type is
    // spelled out because a lambda without a return statement would give void.
    const TaskId task = startTask("stubborn", []() -> int {
        for (const GlobalBlock held = GlobalBlock::allocate(1);;)
            sleepFor(1s);
    });
    desktop.endTasks();
    EXPECT_FALSE(isTask(task));
}

TEST_F(Tasks, StaleHandlesFailAndAttachedBlocksGoWithTheirOwner) {
    const HGLOBAL owner = globalAlloc(4), part = globalAlloc(2);
    attachBlock(owner, part);
    const Locked lock(owner);
    // The block has 4 bytes and a uint64_t needs 8, so the typed view is refused.
    EXPECT_EQ(lock.as<uint64_t>(), nullptr);
    // Freeing makes the handle stale at once, so a new lock and a second free both fail, but the
    // memory stays until the existing lock goes.
    EXPECT_TRUE(globalFree(owner));
    lock.bytes()[3] = 1; // Still valid under the lock.
    EXPECT_FALSE(Locked(owner));
    EXPECT_FALSE(globalFree(owner));
    EXPECT_EQ(globalSize(part), 0u);
    // A new block must not get the old handle back, or a stale handle would reach someone else's
    // data.
    EXPECT_NE(GlobalBlock::allocate(4).handle(), owner);
}

TEST_F(Tasks, AtomsAreCounted) {
    const ATOM atom = globalAddAtom("Name");
    // Names match in any case, and the second add only raises the count. It therefore takes two
    // deletes to remove the atom, and the first spelling is the one kept.
    EXPECT_EQ(globalAddAtom("NAME"), atom);
    globalDeleteAtom(atom);
    EXPECT_EQ(globalAtomName(atom), "Name");
    globalDeleteAtom(atom);
    EXPECT_EQ(globalFindAtom("name"), 0);
}

TEST_F(Tasks, AProgramIsFoundByAnyFormOfItsNameAndHasItsWindowOnReturn) {
    registerProgram({"tool", [](const Launch& launch) {
                         createWindow({launch.previousInstance ? "Second" : "First", launch.arguments.at(1)});
                         return runMessageLoop();
                     }});
    // The directory, the case and the extension are all ignored in finding the program. Inside
    // quotes a doubled quote stands for one, so the arguments are -a and two "words".
    const HINSTANCE first = winExec("C:\\bin\\TOOL.EXE -a \"two \"\"words\"\"\"");
    EXPECT_EQ(windowTask(findWindowByTitle("two \"words\"")), first);
    EXPECT_TRUE(started(winExec("tool 1 2")));
    EXPECT_NE(findWindowByClass("Second"), 0);
    EXPECT_EQ(winExec("no-such-program.exe"), FileNotFound);
}

TEST_F(RealDesktopTest, AHostExecutableIsSpawnedWithoutAShell) {
    // A shell would split the name at the semicolon and expand $HOME. The file must appear under
    // the literal name, and the loop allows the spawned process about 10 seconds for it.
    ASSERT_TRUE(started(winExec("touch made;by$HOME")));
    for (int tries = 0; tries < 1000 && !fileExists("made;by$HOME"); ++tries)
        sleepFor(10ms);
    EXPECT_TRUE(fileExists("made;by$HOME"));
}

TEST_F(Tasks, EntryPointsAreTypedAndGoneAfterTheLastFree) {
    registerModule({"maths", {{"iTwice", +[](int value) { return 2 * value; }}}});
    const HINSTANCE module = loadLibrary("C:\\MATHS.DLL");
    EXPECT_EQ(getProcAddress<int(int)>(module, "iTwice")(4), 8);
    // The entry point is there, but it was registered as int(int), so asking for another signature
    // gives null instead of a pointer that would be called wrongly.
    EXPECT_EQ(getProcAddress<void()>(module, "iTwice"), nullptr);
    freeLibrary(module);
    EXPECT_EQ(getProcAddress<int(int)>(module, "iTwice"), nullptr);
    EXPECT_EQ(loadLibrary("other.dll"), FileNotFound);
}

}
}
