// The Qt application, and its event loop driving the desktop's scheduler. Includes no Qt.
#pragma once

#include "platform/desktop.h"

namespace norvessa::ui {

/// Creates the application once, on the offscreen platform when no display can be reached.
void startApplication();
void stopApplication();
bool hasDisplay();
void setShadedLook(bool shaded);

/// Real boxes on a display; with none, boxes go to standard error.
std::unique_ptr<MessageBoxes> makeMessageBoxes();

/// Runs Qt's events and the desktop's tasks until quitEventLoop. Sleeps while neither has work.
void runEventLoop(Desktop& desktop);
void quitEventLoop();

}
