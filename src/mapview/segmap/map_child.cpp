// The map child's messages: its size, scrolling and the mouse.
#include "mapview/model/mouse.h"
#include "mapview/segmap/frame.h"
#include "mapview/segmap/frame_view.h"
#include "mapview/segmap/numbers.h"

namespace norvessa::mapview {
namespace {

// Turns the messages posted to the map child into changes of the frame's view, selection and drag.
// WNDPROCMAP stores sizes and scroll positions itself and hands the mouse messages to onMouse,
// which converts pixels to map coordinates and then works on a drag or opens a menu. The handled
// messages end in updateView, so the bars, the cursor and the picture follow the new state.
void onRightButton(MapFrame& frame, Point pixel) {
    const Selection hit = iHitTest(frame.model, frame.view.toLogical(pixel));
    frame.drag.reset(); // The menu takes the mouse, and with it the release that would end the drag.
    if (hit.kind == ObjectClass::None)
        return showPopup(frame, mainMenu(), pixel, {});
    // Set before the menu is built, because objectMenu and isPopupPositionEnabled read the
    // selection.
    frame.selection = hit;
    const std::vector<ui::MenuItem> items = objectMenu(*frame.program.menus, frame);
    showPopup(frame, items, pixel, [&](int position) { return isPopupPositionEnabled(frame, position); });
}

// When vDragMove returns a point other than the one asked for, the mouse pointer is put there, so
// it stays with the drag.
void onMouse(MapFrame& frame, const MSG& msg) {
    // The casts restore the sign: a low word of 0xFFFB is x = -5, left of the viewport.
    const Point pixel{static_cast<int16_t>(lowWord(msg.lParam)), static_cast<int16_t>(highWord(msg.lParam))};
    const Point point = frame.view.toLogical(pixel);
    if (msg.message == WM_LBUTTONDOWN)
        vBeginDrag(frame, point);
    else if (msg.message == WM_LBUTTONUP)
        vButtonUp(frame, point);
    else if (msg.message == WM_RBUTTONDOWN)
        onRightButton(frame, pixel);
    else if (const Point reached = vDragMove(frame, point); reached != point)
        moveMouse(frame, frame.view.toPixel(reached));
}

}

LRESULT WNDPROCMAP(MapFrame& frame, const MSG& msg) {
    switch (msg.message) {
    case WM_SIZE: frame.view.client = {lowWord(msg.lParam), highWord(msg.lParam)}; break;
    // The position was posted earlier and the limit may have shrunk since, so it is capped again
    // here.
    case WM_HSCROLL: frame.view.scroll.x = std::min<int>(msg.wParam, frame.scrollLimit().x); break;
    case WM_VSCROLL: frame.view.scroll.y = std::min<int>(msg.wParam, frame.scrollLimit().y); break;
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
        if (!frame.busy)
            onMouse(frame, msg);
        break;
    default: return defWindowProc(msg);
    }
    updateView(frame);
    return 0;
}

}
