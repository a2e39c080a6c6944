// What the buttons of the configuration dialog do.
#include "bootcfg/agentset/setup_dialog.h"

#include "bootcfg/agentset/cfg_file.h"
#include "bootcfg/agentset/device_store.h"
#include "bootcfg/agentset/dialog_controls.h"
#include "bootcfg/agentset/messages.h"
#include "bootcfg/agentset/setup_check.h"
#include "bootcfg/agentset/setup_fields.h"
#include "bootcfg/agentset/setup_view.h"
#include "bootcfg/agentset/table_writer.h"
#include "platform/file_update.h"
#include "platform/files.h"
#include "platform/ini.h"
#include "platform/text.h"
#include "services/qndxaid/qndxaid.h"
#include "shared/messages.h"
#include "ui/controls.h"

namespace norvessa::bootcfg {
namespace {

namespace fs = std::filesystem;

constexpr uint32_t helpContext = 7;
static_assert(deviceConfiguredName == WM_DEVICE_CONFIGURED_NAME, "the public header names the same message");

void postRecord(HWND caller, const tagDEVSETUP& record) {
    void* const copy = std::malloc(sizeof record);
    const auto discard = [](LPARAM unread) { std::free(fromLParam<void>(unread)); };
    if (copy && !postMessage({caller, WM_DEVICE_RECORD, 0,
                              toLParam(std::memcpy(copy, &record, sizeof record)), discard}))
        std::free(copy);
}

/// TFTP serves only what everybody may read. The new file is made so before it takes the name, so that
/// nothing else that the name leads to by then is touched. It takes the name under the folder's lock, so that
/// a program that is changing the file meanwhile (ADDINFOTOFILE) does not put back what it read before.
bool writeForTftp(const std::string& path, std::string_view text) {
    const UpdateLock lock(hostPath(path));
    return lock.ok() && replaceFile(path, text, FileAccess::Served);
}

class CDevSetupDialog {
public:
    CDevSetupDialog(HWND caller, const tagDEVSETUP* record, std::string root, std::string profiles)
        : caller_(caller), given_(record ? std::optional(*record) : std::nullopt), root_(std::move(root)),
          profiles_(std::move(profiles)) {}

    void initialise(HWND window) {
        window_ = window;
        attachSetupView(window);
        fields_.emplace(window, settings_, given_);
        centreOnScreen(window);
        showWindow(window);
    }

    LRESULT handle(const MSG& msg) {
        if (msg.message == WM_ACTIVATE)
            ui::raiseWindow(window_);
        else if (msg.message == WM_KEYDOWN && bIsHelpKey(msg.wParam))
            showHelp();
        else if (msg.message == WM_COMMAND && msg.lParam != ui::EditingFinished)
            command(msg.wParam);
        return defWindowProc(msg);
    }

private:
    void command(uint16_t control) {
        switch (control) {
        case ui::IDOK: return oneAtATime([this] { confirm(); });
        case BuildButton: return oneAtATime([this] { build(); });
        case EditButton: return oneAtATime([this] { edit(); });
        case BrowseButton: return oneAtATime([this] { browse(); });
        case HelpButton: return showHelp();
        case ui::IDCANCEL: destroyWindow(window_); return;
        case ModuleList: fields_->moduleChanged(); break;
        case IpBox: fields_->ipBoxClicked(); break;
        case IpxBox: fields_->ipxBoxClicked(); break;
        }
        built_.reset(); // Every field goes into the CFG file or the record.
    }

    /// A second click can be queued before the box of the first one is up.
    void oneAtATime(const std::function<void()>& action) {
        if (std::exchange(busy_, true))
            return;
        action();
        busy_ = false;
    }

    void showHelp() { bShowHelp(window_, "TOLVANIX.HLP", helpContext); }

    void browse() {
        if (const fs::path chosen = chooseTemplate(window_, hostPath(profiles_)); !chosen.empty()) {
            ui::setItemText(window_, TemplateEdit, suitePath(chosen));
            built_.reset();
        }
    }

    bool build() {
        built_.reset();
        auto setup = checkSetup(window_, settings_, root_);
        if (!setup || (setup->needsCfg && !writeCfgFile(*setup)))
            return false;
        setup->record.cfgNameMode = given_ ? given_->cfgNameMode : 0;
        built_ = std::move(setup);
        return true;
    }

    bool writeCfgFile(const DeviceSetup& setup) {
        const std::string path = setup.record.cfgPath.str();
        if (fileExists(path) && !askYesNo(window_, ReplaceFile, path))
            return false;
        const auto templateText = readFile(setup.record.templatePath.view());
        if (!templateText)
            return false;
        cfgBefore_ = readFileToReplace(path); // Which may be written back, for TFTP to serve.
        const bool written = writeForTftp(path, buildCfgText(setup, *templateText));
        if (!written)
            showMessage(window_, CannotWrite, path);
        return written;
    }

    void edit() {
        if (!built_ && !build())
            return;
        const std::string editor = IniFile(marquelIni).text("Preference", "Editor", "notepad.exe");
        startOrExplain(window_,
                       editor + " " + quoteArgument(hostPath(built_->record.cfgPath.view()).native()),
                       Show::Normal);
    }

    /// A device without a record is stored first, and one with a record, which the caller stores, is tried
    /// first: so that one that the database refuses leaves the boot table, the CFG file and the boot server
    /// as they were, and the dialog open for another try.
    void confirm() {
        const bool buildsNow = !built_;
        if (buildsNow && !build())
            return;
        const DeviceSetup setup = *built_; // A copy: messages are handled while a box is up.
        if (!(given_ ? canStoreDevice(setup.record) : SAVEDEVICERECORD(&setup.record))) {
            if (buildsNow && setup.needsCfg)
                putBackCfgFile(setup);
            showMessage(window_, CannotStore);
            return;
        }
        if (setup.record.usesIp && writeBootEntries(window_, root_, setup) && given_)
            restartBootServer(window_);
        if (given_)
            postRecord(caller_, setup.record);
        postMessage(HWND_BROADCAST, wm_Device_Configured);
        destroyWindow(window_);
    }

    /// Undoes the build of a CFG file whose device could not be stored.
    void putBackCfgFile(const DeviceSetup& setup) {
        built_.reset();
        const std::string path = setup.record.cfgPath.str();
        if (cfgBefore_ ? !writeForTftp(path, *cfgBefore_) : !removeFile(path))
            showMessage(window_, CannotWrite, path);
    }

    const HWND caller_;
    const std::optional<tagDEVSETUP> given_;
    const std::string root_, profiles_;
    const ModuleSettings settings_;
    HWND window_ = 0;
    std::optional<SetupFields> fields_;
    std::optional<DeviceSetup> built_;     ///< What the CFG file was built from, until a field changes.
    std::optional<std::string> cfgBefore_; ///< What the last build replaced; nothing for a new file.
    bool busy_ = false;
};

}

HWND openSetupDialog(HWND caller, const tagDEVSETUP* record) {
    const auto profiles = bootServerFolder("ProfileDir");
    const auto root = profiles ? bootServerFolder("ROOTDIR") : std::nullopt;
    if (!root)
        return 0;
    const auto dialog = std::make_shared<CDevSetupDialog>(caller, record, *root, *profiles);
    const HWND window = createWindow({"DevSetupDialog", "New Device Configuration",
                                      [dialog](const MSG& msg) { return dialog->handle(msg); }, caller});
    if (window)
        dialog->initialise(window);
    return window;
}

}
