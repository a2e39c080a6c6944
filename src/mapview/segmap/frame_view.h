// What the logic of a map window asks of its widgets. Includes no Qt.
#pragma once

#include "mapview/segmap/frame.h"

namespace norvessa::mapview {

/// The widgets read `frame` when they paint, and post to its two windows.
void attachFrameView(const MapFrame& frame);
/// Sets the scroll bars and the cursor, and has the map and the status bar painted again.
void updateView(const MapFrame& frame);
void measureLabels(MapModel& model);

FramePlace framePlace(HWND window);
/// A place that is empty or off the screen is not taken.
void moveFrame(HWND window, FramePlace place);
void restoreFrame(HWND window);

/// `pixel` is a point of the map child. `positionEnabled`, when given, decides on the top-level submenus.
void showPopup(const MapFrame& frame, std::span<const ui::MenuItem> items, Point pixel,
               const std::function<bool(int)>& positionEnabled);
void moveMouse(const MapFrame& frame, Point pixel);

}
