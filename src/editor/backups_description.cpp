/*
 * Describes the backups window and the main window's context menu as data: control kinds, names,
 * places and texts. Every place is derived from a few constants, so changing the client size moves
 * the list and buttons with it. Each description is built on first use and then returned by
 * reference for the rest of the process.
 */
#include "editor/backups_description.h"

#include <utility>

#include "editor/backups_form.h"

namespace editor {

namespace {

constexpr int kMargin = 8;
constexpr int kClientWidth = 540;
constexpr int kClientHeight = 250;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
// Buttons sit one margin above the bottom edge: 250 - 8 - 23 = 219.
constexpr int kButtonTop = kClientHeight - kMargin - kButtonHeight;
constexpr int kListWidth = kClientWidth - 2 * kMargin;
// The list runs from the top margin to one margin above the buttons: 219 - 16 = 203 high and 540 -
// 16 = 524 wide.
constexpr int kListHeight = kButtonTop - 2 * kMargin;

ControlDescription control(ControlKind kind, std::string name, Place place, std::string text = {}) {
    ControlDescription row;
    row.name = std::move(name);
    row.kind = kind;
    row.parent = "BackupsForm";
    row.text = std::move(text);
    row.place = place;
    return row;
}

ControlDescription button(std::string name, int left, std::string text) {
    return control(ControlKind::Button, std::move(name),
                   {left, kButtonTop, kButtonWidth, kButtonHeight}, std::move(text));
}

FormDescription describe() {
    FormDescription form;
    form.name = "BackupsForm";
    form.caption = "Backups";
    form.clientWidth = kClientWidth;
    form.clientHeight = kClientHeight;
    ControlDescription list =
        control(ControlKind::ListView, "BackupList", {kMargin, kMargin, kListWidth, kListHeight});
    // The columns take the list's width but for its frame and a scroll bar:
    // the time in full, the change as long as it can be, the damaged mark in full.
    list.columns = {{"Saved", 120}, {"Restoring changes", 260}, {"Note", 120}};
    list.accessibleName = "Backups";
    ControlDescription restore = button("RestoreButton", kMargin, "Restore");
    // Restore starts disabled; the form enables it only for a selected restorable row.
    restore.enabled = false;
    form.controls = {
        list,
        control(ControlKind::Label, "EmptyLabel", {kMargin + 4, kMargin + 4, kListWidth - 8, 13},
                kNoBackupsYet),
        restore,
        button("ShowFolderButton", kMargin + kButtonWidth + 6, "Show Folder"),
        button("CloseButton", kClientWidth - kMargin - kButtonWidth, "Close"),
    };
    form.focusOrder = {"BackupList", "RestoreButton", "ShowFolderButton", "CloseButton"};
    return form;
}

}  // namespace

const FormDescription& backupsFormDescription() {
    static const FormDescription form = describe();
    return form;
}

const std::vector<MenuItemDescription>& contextMenuDescription() {
    static const std::vector<MenuItemDescription> items = {
        {"Backups1", "Backups..."},
        {"ShowBackupsFolder1", "Show Backups Folder"},
    };
    return items;
}

}  // namespace editor
