// SEGMAP's start, and the hidden object window that owns its maps.
#include "mapview/model/status.h"
#include "mapview/segmap/command_line.h"
#include "mapview/segmap/frame.h"
#include "mapview/segmap/frame_view.h"
#include "mapview/segmap/numbers.h"
#include "mapview/segmap/segmap.h"
#include "mapview/segmap/strings.h"
#include "platform/clock.h"
#include "services/alerthub/alerthub.h"
#include "services/core/nmcore.h"
#include "shared/messages.h"

namespace norvessa::mapview {
namespace {

// Runs the map program around one hidden window. The first instance creates that window and runs
// the message loop; a later one posts its command line to it and exits. A command line either
// brings the map with the same address to the front or opens a new one, and trap events recolour
// the open maps. Once no map is left, the window is destroyed, which ends the loop. The open maps
// are kept in program_, which the map frames share.
constexpr std::pair<std::string_view, TrapColour> trapEvents[] = {{deviceUpEvent, TrapColour::Green},
                                                                  {deviceDownEvent, TrapColour::Red}};

void handOverCommandLine(HWND objectWindow, const Launch& launch) {
    GlobalBlock line = GlobalBlock::copyOf(ByteWriter().terminatedText(launch.commandLine()).data());
    // The block changes owner only when the post succeeds: the window procedure then wraps
    // msg.wParam in a GlobalBlock of its own. With no window or a failed post, it stays with this
    // function.
    if (objectWindow != 0 && postMessage(objectWindow, WM_MAPOBJ_CMDLINE, line.handle()))
        std::ignore = line.release();
}

class ObjectWindow {
public:
    int run(const Launch& launch) {
        program_.objectWindow = createWindow(
            {std::string(objectWindowClass), "", std::bind_front(&ObjectWindow::LUFLEVRAYOBJECTPROC, this)});
        for (const auto& [name, colour] : trapEvents)
            vRegisterTrapEvent(program_.objectWindow, name);
        // The first instance posts its own line as well, so onCommandLine handles the lines of all
        // instances alike, once the loop runs.
        handOverCommandLine(program_.objectWindow, launch);
        runMessageLoop();
        destroyWindow(program_.objectWindow);
        // bBuildLevRayList sets openedAnyMap after merging a topology reply, so a run whose only
        // request failed there does not count as a success through it.
        return program_.openedAnyMap ? 0 : 1;
    }

private:
    LRESULT LUFLEVRAYOBJECTPROC(const MSG& msg) {
        if (msg.message == WM_MAPOBJ_CMDLINE)
            onCommandLine(GlobalBlock(msg.wParam));
        else if (msg.message == WM_MAPOBJ_MAPCLOSED && program_.maps.empty())
            destroyWindow(msg.hwnd);
        else if (msg.message == WM_ALERT_EVENT)
            onTrapEvent(GlobalBlock(lowWord(msg.lParam)));
        else if (msg.message == WM_QNDX_DB_CHANGE)
            postToMaps(msg);
        else if (msg.message == WM_QNDX_SYSTEM_SHUTDOWN || msg.message == WM_CLOSE)
            postToMaps({.message = WM_CLOSE});
        else if (msg.message == WM_DESTROY)
            onDestroy();
        else
            return defWindowProc(msg);
        return 0;
    }

    void postToMaps(const MSG& msg) const {
        // From the last map to the first. The messages are posted, not sent, so no frame can
        // change the list during the loop.
        for (auto frame = program_.maps.rbegin(); frame != program_.maps.rend(); ++frame)
            postMessage((*frame)->window, msg.message, msg.wParam, msg.lParam);
    }

    void onCommandLine(const GlobalBlock& block) {
        if (globalSize(block.handle()) == 0)
            return;
        const auto line = iParseMapCommandLine(untilNul(asText(block.lock().bytes())));
        FlatMap map{.timeStamp = calendarTime()};
        // The parse result is tested first, because the address may be read only from a valid
        // line. The box below uses the same test to tell a bad line from a bad address.
        if (!line || !bNmTextToAddr(map.key, line->address)) {
            iMapMessageBox(loadString(line ? InvalidRepresentative : InvalidCommandLine), BoxIcon::Error);
        } else if (const HWND shown = program_.hFindMapWindow(map.key)) {
            bringToFront(shown);
        } else {
            map.title = line->title;
            // The default read community is stored as empty; accessTo in requests.cpp then looks
            // it up in the description database together with the time-out.
            map.community =
                line->community == defaultCommunity(DefaultCommunity::Read) ? "" : line->community;
            bOpenMapWindow(program_, std::move(map));
        }
        // After a bad first line no map exists whose closing could end the program, so the message
        // of a closed map is posted here. The window procedure checks the list again when it
        // arrives.
        if (program_.maps.empty())
            postMessage(program_.objectWindow, WM_MAPOBJ_MAPCLOSED);
    }

    void onTrapEvent(const GlobalBlock& block) const {
        const Locked event = block.lock();
        std::vector<std::string> names;
        iGetTrapEventNames(event.bytes(), names);
        for (const std::string& name : names)
            for (const auto& [known, colour] : trapEvents)
                if (name == known)
                    colourMaps(vGetTrapEventData(event.bytes()), colour);
    }

    void colourMaps(const tagNETADDR& address, TrapColour colour) const {
        for (MapFrame* const frame : program_.maps) {
            vApplyTrapColour(frame->model, address, colour);
            updateView(*frame);
        }
    }

    void onDestroy() const {
        for (const auto& [name, colour] : trapEvents)
            vUnregisterTrapEvent(program_.objectWindow, name);
        // Command lines still queued own their blocks, and no handler will run for them after
        // this, so they are freed here before the loop is told to quit.
        while (const auto late = peekMessage(program_.objectWindow, WM_MAPOBJ_CMDLINE))
            globalFree(late->wParam);
        postQuitMessage();
    }

    Segmap program_;
};

int segmapMain(const Launch& launch) {
    if (launch.previousInstance == 0)
        return ObjectWindow().run(launch);
    handOverCommandLine(findWindowByClass(objectWindowClass), launch);
    return 0;
}

}

HWND Segmap::hFindMapWindow(const tagNETADDR& key) const {
    // Maps are identified by the address of their key, so two command lines with the same address
    // but different titles lead to one window.
    const auto found = std::ranges::find(maps, key, &MapFrame::key);
    return found == maps.end() ? 0 : (*found)->window;
}

Program segmapProgram() {
    return {"segmap", segmapMain,
            "usage: segmap -nADDRESS [-rCOMMUNITY] [-vTITLE]\n"
            "Shows the map of the flat network whose representative NMM has that address.\n"
            "No blank stands between an option and its value.\n"};
}

}
