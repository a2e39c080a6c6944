// An open popup of any type: its window, its entries and their slots in PANELD.
#pragma once

#include "popups/mechanisms/entry.h"
#include "shared/popup_server.h"

namespace norvessa::mechanisms {

constexpr std::string_view popupWindowClass = "NorvessaPopup";
constexpr uint16_t statusControl = 100;
constexpr int16_t succeeded = 0;
constexpr int16_t failed = -1;

class Popup {
public:
    /// `closed` is called, perhaps twice, when the window goes, and must destroy this.
    Popup(PopupType type, uint16_t id, HINSTANCE library, const tagPANELKIT& request,
          std::function<void()> closed);
    Popup(const Popup&) = delete;
    ~Popup();

    /// The popup that a window shows; null for any other window.
    static const Popup* of(HWND window);

    [[nodiscard]] bool addEntries(HWND server, const tagPANELKIT& request);
    void close() const { destroyWindow(window_); }

    PopupType type() const { return type_; }
    /// The request that opened it, with the changes made since.
    const tagPANELKIT& settings() const { return settings_; }
    const std::vector<Entry>& entries() const { return entries_; }

    // The library's entry points, which panelkit.h describes.
    int16_t destroy();
    int16_t show(uint16_t shown);
    int16_t deleteEntry(uint16_t position, uint32_t userData);
    int16_t command(uint16_t command);
    int16_t setOwnerRect(uint16_t move, const tagPOPUPRECT* rect);
    int16_t repaintOwner(uint16_t ownerToo);
    int16_t changeOption(uint32_t mask, uint16_t change);
    int16_t setAlarm(uint16_t position, uint32_t low, uint32_t high);
    int16_t setZoomRange(uint32_t position, const tagZOOMRANGE* range);
    int16_t ownerMouseDown(int16_t x, int16_t y);
    int16_t setUserData(uint32_t userData);

    // PANELD's callbacks.
    int16_t takeReply(uint16_t key, HGLOBAL reply);
    int16_t takeStatus(uint16_t key, uint16_t status);
    int16_t takeDescription(uint16_t key, WPARAM kind, uint32_t record);

private:
    WindowProc procedure(std::function<void()> closed);
    Entry* find(uint16_t key);
    std::optional<uint16_t> freeKey();
    std::string title() const;
    std::string status() const;
    int16_t refresh();

    PopupType type_;
    uint16_t id_;
    HINSTANCE library_;
    tagPANELKIT settings_;
    HWND window_;
    HWND server_ = 0;
    std::vector<Entry> entries_;
    uint16_t keysUsed_ = 0;
    std::string answeredAt_;
};

}
