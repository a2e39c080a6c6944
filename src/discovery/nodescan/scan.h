// One run over the hubs: sysObjectID, NODETAP, decomposition, next hub.
#pragma once

#include "platform/programs.h"
#include "services/launch/server_launch.h"
#include "services/statndb/statndb.h"
#include "shared/oid.h"

namespace norvessa::discovery {

constexpr std::string_view nodescanTitle = "Node Discovery";

class NodeScan {
public:
    struct Options {
        bool offerWhoscan = true;
        bool log = false;
    };

    NodeScan(HWND window, Options options) : window_(window), options_(options) {}

    /// False, after saying why, when the run cannot start.
    bool start();
    bool failed() const { return failed_; }
    bool whoscanRuns() const { return isTask(whoscan_); }
    void onObjectId(GlobalBlock reply);
    void onNodeData(const ServerReply& reply);
    void onTimer(uint16_t id);

private:
    enum Output { Shown = 1, Logged = 2 };
    struct Hub {
        tagNETADDR address;
        bool done = false;
    };

    bool readHubList();
    bool fail(std::string_view text, std::string_view caption);
    void say(int outputs, std::string_view text);
    void warn(std::string_view text);
    void askCurrentHub();
    void nextHub();
    bool startNodetap(const Oid& sysObjectId);
    void giveUpOnNodetap();
    void checkDecomposition();
    void finish();

    HWND window_;
    Options options_;
    Library statndb_{"STATNDB.DLL"};
    DecomposeMap* bDecomposeMap_ = statndb_.entry<DecomposeMap>("bDecomposeMap");
    CheckDecompStatus* byCheckDecompStatus_ = statndb_.entry<CheckDecompStatus>("byCheckDecompStatus");
    std::vector<Hub> hubs_;
    size_t current_ = 0;
    GlobalBlock hubBlock_;
    GlobalBlock nodeData_;
    HINSTANCE nodetap_ = 0;
    HINSTANCE whoscan_ = 0;
    unsigned timeouts_ = 0; ///< In a row.
    int ticks_ = 0;
    bool failed_ = false;
    bool logRefused_ = false; ///< Said once.
};

}
