// The entry points that the three libraries share. Each has its own popups.
#include "popups/mechanisms/mechanisms.h"

#include "platform/programs.h"
#include "popups/mechanisms/popup.h"

namespace norvessa::mechanisms {
namespace {

constexpr std::string_view libraryNames[] = {"chartbox", "activity", "recorder"};

template <PopupType type>
class Mechanism {
public:
    static Module module() {
        return {libraryNames[type],
                {{"iXCreatePopup", &create},
                 {"iXGetCount", &count},
                 {"vXOwnerDestroy", &closeOwnedBy},
                 {"iXDestroyPopup", byId<&Popup::destroy>()},
                 {"iXShowPopup", byId<&Popup::show>()},
                 {"iXDeleteEntry", byId<&Popup::deleteEntry>()},
                 {"iXCommandPopup", byId<&Popup::command>()},
                 {"iXSetOwnerRect", byId<&Popup::setOwnerRect>()},
                 {"iXRepaintOwner", byId<&Popup::repaintOwner>()},
                 {"iXChangeOption", byId<&Popup::changeOption>()},
                 {"iXSetAlarm", byId<&Popup::setAlarm>()},
                 {"iXSetZoomRange", byId<&Popup::setZoomRange>()},
                 {"iXOwnerMouseDown", byId<&Popup::ownerMouseDown>()},
                 {"iXSetApplData", byId<&Popup::setUserData>()},
                 {"iXGetService", &byKey<&Popup::takeReply, HGLOBAL>},
                 {"iXRangeService", &byKey<&Popup::takeReply, HGLOBAL>},
                 {"iXSetService", &byKey<&Popup::takeReply, HGLOBAL>},
                 {"iXPollStatusChange", &byKey<&Popup::takeStatus, uint16_t>},
                 {"iXDBChange", &byKey<&Popup::takeDescription, WPARAM, uint32_t>}},
                nullptr,
                &closeAll};
    }

private:
    static auto& popups() { return desktopState<Mechanism>().popups_; }

    static Popup* find(uint16_t id) {
        const auto found = popups().find(id);
        return found != popups().end() ? &found->second : nullptr;
    }

    /// The entry point that takes a popup id and then the method's own parameters.
    template <auto method>
    static auto byId() {
        return []<class... Arguments>(int16_t (Popup::*)(Arguments...)) {
            return +[](uint16_t id, Arguments... arguments) {
                Popup* const popup = find(id);
                return popup ? (popup->*method)(arguments...) : failed;
            };
        }(method);
    }

    template <auto method, class... Arguments>
    static int16_t byKey(uint16_t key, Arguments... arguments) {
        Popup* const popup = find(key & popupIdMask);
        return popup ? (popup->*method)(key, arguments...) : failed;
    }

    static int16_t create(uint16_t id, HWND server, HGLOBAL block) {
        const auto request = readBlock<tagPANELKIT>(block);
        // Any id but the next one names a popup to add to, which the operator may have closed.
        if (!request || !isWindow(request->hwndOwner) || (!find(id) && id != WGETNEXTID(false)))
            return failed;
        const auto [place, isNew] = popups().try_emplace(id, type, id, moduleHandle(libraryNames[type]),
                                                         *request, [id] { popups().erase(id); });
        if (place->second.addEntries(server, *request))
            return succeeded;
        if (isNew)
            place->second.close();
        return failed;
    }

    static int16_t count() { return static_cast<int16_t>(popups().size()); }

    static void closeAll() {
        while (!popups().empty())
            popups().begin()->second.close();
    }

    static void closeOwnedBy(HWND owner) {
        for (auto next = popups().begin(); next != popups().end();)
            if (const Popup& popup = (next++)->second; popup.settings().hwndOwner == owner)
                popup.close();
    }

    std::map<uint16_t, Popup> popups_;
};

}

void registerPopupMechanisms() {
    registerModule(Mechanism<PopupGeneric>::module());
    registerModule(Mechanism<PopupActivity>::module());
    registerModule(Mechanism<PopupRecorder>::module());
}

}
