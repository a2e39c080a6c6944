// The handles, message record and standard message numbers that every layer uses.
#pragma once

#include <chrono>
#include <cstdint>

namespace norvessa::inline platform {

using namespace std::chrono_literals;

/// Handles are 16 bits wide because they travel in records and on command lines. 0 means none.
using HWND = uint16_t;
using HGLOBAL = uint16_t;
using HINSTANCE = uint16_t; ///< A task or a loaded module; always above 32.
using ATOM = uint16_t;

using MessageId = uint16_t;
using WPARAM = uint16_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

using Millis = std::chrono::milliseconds;
constexpr Millis forever = Millis::max();

struct MSG {
    HWND hwnd = 0;
    MessageId message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    /// Frees what lParam carries when the message can no longer be delivered.
    void (*discard)(LPARAM) = nullptr;
};

constexpr HWND HWND_BROADCAST = 0xFFFF;

constexpr MessageId WM_CREATE = 0x0001; ///< Answering -1 makes the creation fail.
constexpr MessageId WM_DESTROY = 0x0002;
constexpr MessageId WM_SIZE = 0x0005; ///< lParam: width and height, as by makeLParam.
constexpr MessageId WM_CLOSE = 0x0010;
constexpr MessageId WM_QUERYENDSESSION = 0x0011;
constexpr MessageId WM_QUERYOPEN = 0x0013;
constexpr MessageId WM_ENDSESSION = 0x0016;
constexpr MessageId WM_COMMAND = 0x0111; ///< wParam: command or control number; lParam: ui::Notification.
constexpr MessageId WM_TIMER = 0x0113;   ///< wParam: the timer's id.
constexpr MessageId WM_USER = 0x0400;

constexpr LPARAM makeLParam(uint16_t low, uint16_t high) {
    return LPARAM{low} | LPARAM{high} << 16;
}
constexpr uint16_t lowWord(LPARAM value) {
    return static_cast<uint16_t>(value);
}
constexpr uint16_t highWord(LPARAM value) {
    return static_cast<uint16_t>(value >> 16);
}

/// A pointer as the parameter of a sent message, and back.
template <class T>
LPARAM toLParam(T* pointer) {
    return reinterpret_cast<LPARAM>(pointer);
}
template <class T>
T* fromLParam(LPARAM value) {
    return reinterpret_cast<T*>(value);
}

enum class Show { Hidden, Normal, Minimized, Maximized };

}
