// The whole suite beside a simulated flat network.
#pragma once

#include "launcher/suite.h"
#include "mapview/segmap/frame.h"
#include "mapview/segmap/numbers.h"
#include "platform/files.h"
#include "platform/programs.h"
#include "simnet/flat_network.h"
#include "support/widgets.h"

#include <QAbstractScrollArea>

namespace norvessa::test {

using namespace mapview;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Nine segments, the last a remote one, eight bridges and two switches.
constexpr std::string_view campus = R"(
    segment 127.0.1.1
    hub 127.0.1.1 model=M3EA name=Backbone
    hub 127.0.1.11 model=M9E
    segment 127.0.1.2
    hub 127.0.1.2 model=MST8 name=Sales
    station 127.0.1.101
    segment 127.0.1.3
    hub 127.0.1.3
    segment 127.0.1.4
    hub 127.0.1.4
    segment 127.0.1.5 type=ring16 ring=16
    hub 127.0.1.5
    station 127.0.1.105
    segment 127.0.1.6 type=ring4 ring=17
    hub 127.0.1.6 model=M9RX
    segment 127.0.1.7
    hub 127.0.1.7
    segment 127.0.1.8
    hub 127.0.1.8
    segment 0.0.0.1 type=remote
    bridge 127.0.1.201 127.0.1.1 127.0.1.2 name=West
    bridge 127.0.1.202 127.0.1.1 127.0.1.3 type=etherSwitch
    bridge 127.0.1.203 127.0.1.1 127.0.1.4 type=routing
    bridge 127.0.1.204 127.0.1.2 127.0.1.5 type=translating
    bridge 127.0.1.205 127.0.1.5 127.0.1.6 status=standby
    bridge 127.0.1.206 127.0.1.3 127.0.1.7
    bridge - 127.0.1.4 127.0.1.8 type=unknown
    bridge 127.0.1.208 127.0.1.2 0.0.0.1 type=remote
    switch 127.0.1.251 name=Core
    switch 127.0.1.252
)";

// map(), close() and the helpers built on them act on `window`, which stays 0 until openMap() sets
// it, so a test opens a map first. A second map started through winExec leaves `window` on the
// first.
struct MapTest : DesktopTest {
    MapTest() {
        launcher::registerSuite();
        flat.publish(agents);
        // The import reads this file, so it is written first. EXPECT is used because the ASSERT
        // macros return from the function, which a constructor does not allow.
        EXPECT_TRUE(replaceFile("campus.csv", flat.deviceList()));
        winExec("devices import campus.csv");
    }

    /// The frame of the first map, once that is built.
    MapFrame& openMap(std::string_view arguments = "-n127.0.1.1") {
        winExec("segmap " + std::string(arguments));
        settle();
        window = findWindowByClass(frameClass);
        awaitMap();
        return map();
    }
    // Kept apart from openMap() because ASSERT needs a function returning void. A failure leaves
    // just this function; the caller carries on.
    void awaitMap() const {
        // The window is tested first, so that map() is not asked for a window that has gone; a
        // vanished window ends the wait as well.
        ASSERT_TRUE(pumpUntil([&] { return !isWindow(window) || !map().busy; }, 10min));
    }
    MapFrame& map() const { return *mapOfWindow(window); }
    // Does not check that the window went, since a test may expect it to stay. Answers to the
    // question must be set beforehand.
    void close() const {
        postMessage(window, WM_CLOSE);
        settle();
    }

    // Throws for an address that is not on the map; if two objects shared one, the last visited
    // would win. The reference points into the map's model, so look the object up again after a
    // command that replaces the model.
    MapObject& object(std::string_view text) const {
        MapObject* found = nullptr;
        map().model.forEachObject(
            [&](MapObject& each) { found = each.address == address(text) ? &each : found; });
        return found ? *found : throw std::runtime_error("not on the map: " + std::string(text));
    }

    QWidget* canvas() const { return ui::findControl<QAbstractScrollArea>(window, MapChild)->viewport(); }
    QPoint pixelOf(Point point) const { return {map().view.toPixel(point).x, map().view.toPixel(point).y}; }
    QImage picture() const { return canvas()->grab().toImage(); }
    /// The status colour, as it shows beside the icon.
    QColor colourOf(std::string_view text) const {
        return picture().pixelColor(pixelOf(object(text).place) + QPoint(3, 3));
    }

    // The distance is in canvas pixels, not map units. The start is worked out once, before the
    // press, because the object's centre may move with the drag.
    void drag(std::string_view text, QPoint distance) const {
        const QPoint start = pixelOf(object(text).centre());
        QTest::mousePress(canvas(), Qt::LeftButton, {}, start);
        QTest::mouseMove(canvas(), start + distance);
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, start + distance);
        settle();
    }
    void openMenuOf(std::string_view text) const {
        QTest::mouseClick(canvas(), Qt::RightButton, {}, pixelOf(object(text).centre()));
        settle();
    }

    /// Chooses a command that opens a file dialog, types the name and accepts it.
    void chooseFile(Command command, std::string_view name) const {
        click(window, command);
        // The dialog is taken to be the last window listed, which lets one helper serve the save,
        // open and delete dialogs whatever their titles. Accepting need not close it: a directory
        // or a pattern leaves it open for the test to go on with.
        const HWND dialog = enumWindows().back();
        EXPECT_TRUE(ui::findControl<QLineEdit>(dialog, FileNameEdit)->hasSelectedText())
            << "a typed name must replace the proposed one";
        type(dialog, FileNameEdit, name);
        click(dialog, ui::IDOK);
    }

    /// The boxes shown since the last call.
    std::vector<std::string> takeBoxes() const {
        const auto texts = boxes->texts();
        // Cleared after the texts are copied, so boxes that a test does not collect turn up in its
        // next call, ahead of the newer ones.
        boxes->shown.clear();
        return texts;
    }

    simnet::Agents agents;
    simnet::FlatNetwork flat{campus};
    HWND window = 0;
};

}
