// The dialogs "Save Map File" and "Open Map File".
#include "mapview/segmap/file_dialogs.h"

#include "mapview/segmap/dialog_views.h"
#include "mapview/segmap/numbers.h"
#include "mapview/segmap/strings.h"
#include "platform/files.h"
#include "platform/text.h"
#include "ui/controls.h"

#include <fnmatch.h>
#include <unistd.h>

namespace norvessa::mapview {
namespace {

namespace fs = std::filesystem;

// Lets the operator choose a map file and turns the typed or selected text into a full path. Open
// and Delete share OpenDialog: a selection in a list first goes into the name edit, and accept
// reads it there like a typed name, then either lists a directory or settles on a file. The lists,
// the label and the edit are refilled together from the current directory and pattern_. Saving has
// its own dialog, which stays open until checkSaveName accepts the name or the operator cancels.
constexpr const char* extension = ".PLM";
constexpr std::string_view driveItem = "[-c-]";

std::string fullPath(std::string_view path) {
    // Steps such as ".." are folded in the text alone, so the path need not exist.
    return suitePath(hostPath(path).lexically_normal());
}

bool isDirectory(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool canBeWritten(const fs::path& file) {
    // The file may not exist yet, so the permission asked for is the directory's.
    return !isDirectory(file) && isDirectory(file.parent_path()) &&
           ::access(file.parent_path().c_str(), W_OK) == 0;
}

/// The path that a typed name stands for, once it has passed the checks and the question.
std::optional<std::string> checkSaveName(const std::string& typed) {
    const std::string_view name = fileNameOf(typed);
    // Only the last part of the path is searched for a dot: NET becomes NET.PLM, while NET.OLD
    // stays as typed.
    const std::string path = contains(name, ".") ? typed : typed + extension;
    // An empty name has to be caught here, because the extension has already made something of it.
    if (name.empty() || !canBeWritten(hostPath(path))) {
        warn(CannotOpenFile, typed);
        return std::nullopt;
    }
    return !fileExists(path) || confirm(AskReplace, fileNameOf(path)) ? std::optional(fullPath(path))
                                                                      : std::nullopt;
}

// The window procedure is bound to this, so the object has to stay in place until run returns.
// Only Open ends with IDOK; Delete stays up after a file is dealt with, and its run gives nothing.
class OpenDialog {
public:
    enum Mode { Open, Delete };

    OpenDialog(HWND owner, Mode mode)
        : mode_(mode),
          dialog_(createWindow({"MapFileOpen", mode == Open ? "Open Map File" : "Delete Map File",
                                std::bind_front(&OpenDialog::DLGPROCFILEOPEN, this), owner})) {}

    std::optional<std::string> run() {
        attachOpenView(dialog_, mode_ == Open ? "&Open" : "Delete", mode_ == Open ? "Cancel" : "Exit");
        showPattern(inHome(pattern_));
        ui::focusItem(dialog_, FileNameEdit); // A typed name replaces the pattern.
        return ui::runModal(dialog_) == ui::IDOK ? std::optional(chosen_) : std::nullopt;
    }

private:
    LRESULT DLGPROCFILEOPEN(const MSG& msg) {
        if (msg.message != WM_COMMAND)
            return defWindowProc(msg);
        // The selection goes into the edit before a double click is handled, because accept gets
        // the text from the edit.
        if (msg.wParam == FileList || msg.wParam == DirectoryList)
            takeSelection(msg.wParam);
        if (msg.wParam == ui::IDOK || msg.lParam == ui::DoubleClicked)
            accept(ui::itemText(dialog_, FileNameEdit));
        else if (msg.wParam == ui::IDCANCEL)
            ui::endDialog(dialog_, ui::IDCANCEL);
        return 0;
    }

    void takeSelection(uint16_t list) {
        const int index = ui::listSelection(dialog_, list);
        if (index < 0)
            return;
        const std::string item = ui::listItems(dialog_, list)[index];
        // With the pattern *.PLM, "[MAPS]" becomes MAPS\*.PLM. The drive item has brackets too and
        // must be told apart before they are stripped.
        setFileName(dialog_, list == FileList    ? item
                             : item == driveItem ? inHome(pattern_)
                                                 : item.substr(1, item.size() - 2) + "\\" + pattern_);
    }

    void fillLists() const {
        std::vector<std::string> files;
        std::vector<std::string> directories;
        std::error_code error;
        // On an error the iterator becomes the end, so an unreadable directory gives short or
        // empty lists instead of an exception.
        for (fs::directory_iterator entry(currentDirectory(), error), end; entry != end;
             entry.increment(error)) {
            const std::string name = entry->path().filename();
            if (isDirectory(entry->path()))
                directories.push_back("[" + name + "]");
            else if (::fnmatch(pattern_.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
                files.push_back(name);
        }
        std::ranges::sort(files, {}, toLower);
        std::ranges::sort(directories, {}, toLower);
        // Added after the sorting, so that these two stay first and last.
        directories.insert(directories.begin(), "[..]");
        directories.emplace_back(driveItem);
        ui::setListItems(dialog_, FileList, files);
        ui::setListItems(dialog_, DirectoryList, directories);
        ui::setItemText(dialog_, DirectoryLabel, suitePath(currentDirectory()));
        setFileName(dialog_, pattern_);
    }

    /// Changes to the pattern's directory, when there is such a one, and lists it.
    bool showPattern(const std::string& text) {
        const std::string_view pattern = fileNameOf(text);
        const std::string directory = text.substr(0, text.size() - pattern.size());
        // Without a directory part the current one stays. If the change fails, pattern_ and the
        // lists are left as they were.
        if (!directory.empty() && !setCurrentDirectory(fullPath(directory)))
            return false;
        pattern_ = pattern;
        fillLists();
        return true;
    }

    void accept(std::string text) {
        if (fileNameOf(text).empty())
            text += pattern_;
        const bool isPattern = text.find_first_of("*?") != text.npos;
        // Plain text is tried as a directory first: MAPS is looked up as MAPS\*.PLM, and only if
        // that directory cannot be entered is it taken for a file.
        if (showPattern(isPattern ? text : text + "\\" + pattern_))
            return;
        const std::string file = fileExists(text) ? text : text + extension;
        if (!fileExists(file))
            return warn(CannotOpenFile, text);
        chosen_ = fullPath(file);
        mode_ == Open ? ui::endDialog(dialog_, ui::IDOK) : deleteFile(chosen_);
    }

    void deleteFile(const std::string path) const {
        if (!confirm(AskDelete))
            return;
        removeFile(path) ? fillLists() : warn(CannotDeleteFile, path);
    }

    const Mode mode_;
    const HWND dialog_;
    std::string pattern_ = "*.PLM";
    std::string chosen_;
};

}

std::optional<std::string> askSavePath(HWND owner, const std::string& proposal) {
    std::optional<std::string> path;
    const auto DLGPROCFILESAVE = [&](const MSG& msg) {
        if (msg.message != WM_COMMAND)
            return defWindowProc(msg);
        const std::string typed = ui::itemText(msg.hwnd, FileNameEdit);
        ui::enableItem(msg.hwnd, ui::IDOK, !typed.empty());
        // A refused name leaves path empty and the dialog open for another try.
        if (msg.wParam == ui::IDCANCEL || (msg.wParam == ui::IDOK && (path = checkSaveName(typed))))
            ui::endDialog(msg.hwnd, msg.wParam);
        return LRESULT{0};
    };
    const HWND dialog = createWindow({"MapFileSave", "Save Map File", DLGPROCFILESAVE, owner});
    attachSaveView(dialog);
    setCurrentDirectory(homeDrive);
    ui::setItemText(dialog, DirectoryLabel, homeDrive);
    setFileName(dialog, proposal);
    ui::focusItem(dialog, FileNameEdit);
    return ui::runModal(dialog) == ui::IDOK ? path : std::nullopt;
}

std::optional<std::string> askOpenPath(HWND owner) {
    return OpenDialog(owner, OpenDialog::Open).run();
}

void runDeleteDialog(HWND owner) {
    OpenDialog(owner, OpenDialog::Delete).run();
}

}
