// The device and description databases.
#include "platform/files.h"
#include "platform/memory.h"
#include "services/devdb/agntbook.h"
#include "services/devdb/unitrecs.h"
#include "support/fixture.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>

namespace norvessa::test {
namespace {

using Databases = DesktopTest;
// Exercises the device database through its lock objects and record calls: nesting, rollback,
// crashes, failed writes, damage, change times and merged records. A DevDb takes the lock when it
// is built, and an update lasts only if it is committed. Several tests bring in a second task or a
// forked process, because locks and unfinished updates behave differently across those borders
// than within one task.
const tagNETADDR hub = address("10.0.1.1");
const tagNETADDR bridge = address("10.0.1.2");

// Puts one poll request in the list of poller 1. Without an interval it asks for 30, so repeating
// an add with the default changes nothing.
bool put(HDEVDB db, DbChange change, const tagNETADDR& device, uint16_t interval = 30) {
    const tagPOLLREQ request{device, interval};
    return bPutPollRequests(db, 1, change, {&request, 1});
}

TEST_F(Databases, OneTaskNestsFreelyWhileAnotherWaitsAndFails) {
    DevDb outer(DevDb::Update);
    const DevDb inner(DevDb::Read);
    // The inner lock asks only to read, yet the write through it succeeds, because the task
    // already holds the outer update.
    EXPECT_TRUE(inner.ok() && put(inner, DBCHG_ADD, hub));
    std::optional<bool> otherGotIt;
    HWND window = 0;
    startTask("other", [&] {
        // The window belongs to the second task, so its handler runs there. It answers 1 only if
        // the message is WM_USER and the lock was granted.
        window = createWindow(
            {"Other", "", [](const MSG& msg) { return msg.message == WM_USER && DevDb(DevDb::Read).ok(); }});
        otherGotIt = DevDb(DevDb::Read).ok();
        return runMessageLoop();
    });
    // The main task must go on holding its lock until the other's attempt has ended; the wait is
    // long because that attempt may itself wait before it fails.
    ASSERT_TRUE(waitUntil([&] { return otherGotIt.has_value(); }, 1min));
    EXPECT_FALSE(*otherGotIt);
    EXPECT_EQ(sendMessage(window, WM_USER), 1) << "a sent message shares its sender's locks";
    EXPECT_TRUE(outer.commit());
}

TEST_F(Databases, ATaskThatEndsInsideAnUpdateUndoesItAndFreesTheLock) {
    startTask("careless", [] {
        // The task returns without ending its update or closing the handle, so the cleanup must
        // come from the end of the task itself.
        const HDEVDB db = lOpenDevDb();
        return bBeginDevDbUpdate(db) && bLockDevDbWrite(db) && put(db, DBCHG_ADD, hub) ? 0 : 1;
    });
    const DevDb db(DevDb::Read);
    ASSERT_TRUE(db.ok());
    EXPECT_FALSE(bHasDevNetAddr(db, hub));
}

TEST_F(Databases, AKilledProcessLeavesTheLastEndedUpdate) {
    // The child commits one record, then dies by SIGKILL in the middle of a second update, so no
    // destructor can roll anything back. The parent must find 1 record, not 30001. If the first
    // commit fails, the child leaves through _exit, which skips the exit handlers it inherited
    // from the test program.
    if (fork() == 0) {
        DevDb first(DevDb::Update);
        if (put(first, DBCHG_ADD, hub) && first.commit()) {
            const DevDb second(DevDb::Update);
            for (Ipv4 i = 0; i < 30000; ++i)
                put(second, DBCHG_ADD, tagNETADDR::fromIp(0x0B000000 + i));
            raise(SIGKILL);
        }
        _exit(1);
    }
    wait(nullptr);
    EXPECT_EQ(readPollList(DevDb())->size(), 1u);
}

/// The result of `work`, during which the database cannot grow.
bool onAFullDisk(const std::function<bool()>& work) {
    rlimit before, small;
    getrlimit(RLIMIT_FSIZE, &before);
    // The soft limit becomes the present size of the log file, so a write that would extend it
    // fails while earlier bytes can still be rewritten. The hard limit is kept, since an
    // unprivileged process could not raise it again afterwards.
    small = {std::filesystem::file_size(hostPath("devices.db-wal")), before.rlim_max};
    // By default SIGXFSZ ends the process; when it is ignored, the write fails with an error that
    // the database can report. The signal stays ignored after this call.
    signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    const bool result = work();
    setrlimit(RLIMIT_FSIZE, &before);
    return result;
}

TEST_F(Databases, AnUnlockReportsWritesThatWereLostWhenANestedLockEnded) {
    const DevDb db(DevDb::Read);
    ASSERT_TRUE(put(db, DBCHG_ADD, hub));
    // The temporary lock is both taken and released while the limit holds. Its own ok() is still
    // true, so the loss can only be reported by the outer unlock on the next line.
    EXPECT_TRUE(onAFullDisk([] { return DevDb(DevDb::Read).ok(); }));
    EXPECT_FALSE(vUnlockDevDb(db));
    EXPECT_FALSE(bHasDevNetAddr(db, hub));
    EXPECT_TRUE(bLockDevDbWrite(db) && put(db, DBCHG_ADD, hub) && vUnlockDevDb(db));
}

TEST_F(Databases, AFullDiskFailsTheWholeUpdate) {
    ASSERT_TRUE(put(DevDb(), DBCHG_ADD, hub));
    DevDb db(DevDb::Update);
    EXPECT_FALSE(onAFullDisk([&] {
        put(db, DBCHG_ADD, bridge);
        return db.commit();
    }));
    EXPECT_NE(iGetDevDbError(), 0);
    // Just the hub, stored before the update, is left. The same lock object must then accept the
    // bridge again once there is room.
    EXPECT_EQ(readPollList(db)->size(), 1u);
    EXPECT_TRUE(put(db, DBCHG_ADD, bridge));
}

TEST_F(Databases, ADamagedFileIsAnErrorAndStaysAsItIs) {
    const std::string junk(5000, 'x');
    ASSERT_TRUE(replaceFile("devices.db", junk));
    EXPECT_LE(lOpenDevDb(), 0);
    EXPECT_NE(iGetDevDbError(), 0);
    EXPECT_EQ(readFile("devices.db"), junk);
}

// The steps share one database and depend on their order. Adding the bridge twice raises the time
// once, and a community matters for the bridge, which is in the poll list, but not for the hub,
// which at that point is not.
TEST_F(Databases, TheChangeTimeRisesOnlyForWhatThePollerMustReload) {
    const DevDb db;
    const tagTOPOENTRY seen{bridge, 1, 2};
    const auto set = [&](const tagNETADDR& device, DevAttr attribute) {
        return vSetDevAttr(db, findOrAddDevice(db, device), attribute, "text");
    };
    const std::pair<bool, std::function<bool()>> steps[] = {
        {true, [&] { return put(db, DBCHG_ADD, bridge); }},
        {false, [&] { return put(db, DBCHG_ADD, bridge); }},
        {true, [&] { return put(db, DBCHG_MODIFY, bridge, 40); }},
        {true, [&] { return put(db, DBCHG_POLLOFF, bridge); }},
        {false, [&] { return put(db, DBCHG_POLLOFF, bridge); }},
        {false, [&] { return set(hub, DA_RDCOMMUNITY); }},
        {false, [&] { return set(bridge, DA_NAME); }},
        {true, [&] { return set(bridge, DA_RDCOMMUNITY); }},
        {true, [&] { return bPutRepNmm(db, 1, DBCHG_ADD, hub); }},
        {false,
         [&] {
             return vPutNmmStatus(db, 2, {&seen, 1});
         }},
        {true, [&] { return vDeleteDevByNetAddr(db, hub); }},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(&step - steps);
        const uint32_t before = lGetDevDbChangeTime(db);
        // A step that must leave the time alone still has to succeed, otherwise an unchanged time
        // would prove nothing.
        EXPECT_TRUE(step.second());
        EXPECT_EQ(lGetDevDbChangeTime(db) > before, step.first);
    }
}

TEST_F(Databases, ListsCarryTheirFlagsAndNeverOverrunTheBlock) {
    const DevDb db;
    const tagTOPOENTRY seen{bridge};
    ASSERT_TRUE(put(db, DBCHG_ADD, bridge) && put(db, DBCHG_ADD, address("10.0.1.3")) &&
                bPutRepNmm(db, 1, DBCHG_ADD, hub) && vPutNmmStatus(db, 2, {&seen, 1}));
    // Two devices are polled but the block holds one record and a single spare byte. The last 00
    // expected below is that byte, which shows that the second record was not begun.
    const GlobalBlock block = GlobalBlock::allocate(sizeof(tagPOLLLISTREC) + 1);
    ASSERT_TRUE(bReadPollList(db, block.handle()));
    EXPECT_EQ(toBytes(block.lock().bytes()),
              hex("010A000102000000000000 1E00 00 010A000101000000000000 01000000 00"));
    EXPECT_TRUE(readPollList(db)->back().repNmm.empty());
    EXPECT_EQ(toBytes(bytesOf(readRepNmmList(db)->at(0))),
              hex("010A000101000000000000 01000000 00000000 0100 0000"));
}

TEST_F(Databases, ThePollerHearsOfARemovalWhileTheRecordIsStillThere) {
    tagNETADDR heard;
    // The handler reads the address through the record in the message. It can get the hub only if
    // the record still exists when the message arrives, so a notice sent after the deletion would
    // leave heard empty.
    createWindow({std::string(pollWindowClass), "POLL", [&](const MSG& msg) {
                      return msg.message == WM_QNDX_DELETEDEVICE &&
                             vGetDevAttr(DevDb(DevDb::Read), msg.lParam, DA_NETADDR, heard);
                  }});
    const DevDb db;
    EXPECT_TRUE(put(db, DBCHG_ADD, hub) && vDeleteDevByNetAddr(db, hub));
    EXPECT_EQ(heard, hub);
    EXPECT_FALSE(bHasDevNetAddr(db, hub));
}

TEST_F(Databases, GivingAKnownAddressToAMacRecordMergesTheTwo) {
    const DevDb db;
    const MacAddress mac{0x0A, 0x3C, 0x7E, 1, 2, 3};
    ASSERT_TRUE(put(db, DBCHG_ADD, hub) && setObjectName(db, hub, KindBox, "core") && vAddDevByMac(db, mac));
    EXPECT_EQ(vGetMacName(db, mac), "0A3C7E010203");
    // The MAC record is the one that survives: the poll entry made for the hub must lead to it
    // afterwards, and it takes over the name "core" from the record that had the address.
    const DEVRECID record = lGetDevRecByMac(db, mac);
    ASSERT_TRUE(vSetDevAttr(db, record, DA_NETADDR, hub));
    EXPECT_EQ(lGetPollRecByNetAddr(db, 1, hub), record);
    EXPECT_EQ(vGetMacName(db, mac), "core");
}

TEST_F(Databases, UnsetValuesReadAsTheDefaults) {
    const DevDb db;
    const DEVRECID record = findOrAddDevice(db, hub);
    std::string text = "x";
    uint16_t number = 0;
    EXPECT_TRUE(vGetDevAttr(db, record, DA_NAME, text) && text.empty());
    EXPECT_TRUE(vGetDevAttr(db, record, DA_AGENTFLAG, number) && number == AgentUnidentified);
    // The result is false because nothing is stored for the hub, but both outputs are still filled
    // in with the defaults.
    EXPECT_FALSE(bGetSnmpParams(hub, ParamWriteCommunity, &text, number));
    EXPECT_EQ(std::pair(text, number), std::pair(std::string("selvane"), uint16_t{5}));
    ASSERT_TRUE(vSetDevAttr(db, record, DA_RDCOMMUNITY, "own"));
    EXPECT_TRUE(bGetSnmpParams(hub, ParamReadCommunity, &text, number) && text == "own");
    EXPECT_EQ(std::filesystem::status(hostPath("devices.db-wal")).permissions(),
              std::filesystem::perms(0600));
}

}
}
