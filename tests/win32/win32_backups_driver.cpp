// The backups tables against the real Win32 window under wine: its context
// menu opened by a right click and its item picked with the keys, the real
// "Backups" dialog over it, its rows clicked and its buttons pressed with the
// messages a user's clicks produce.
#include <windows.h>

#include <stdexcept>
#include <utility>

#include "backups_driver.h"
#include "editor/backups_description.h"
#include "menu_user.h"
#include "recorded_boxes.h"
#include "user_input.h"
#include "win32/backups_dialog.h"
#include "win32/backups_menu.h"
#include "win32/control.h"
#include "win32/form1_window.h"
#include "win32/list_view.h"
#include "win32/simple_controls.h"
#include "win32/text.h"

namespace tables {

win32::Form1Window& win32FormOf(FormDriver& driver);

namespace {

UINT commandOf(MenuItem item) {
    return item == MenuItem::Backups ? win32::kBackupsCommand : win32::kShowBackupsFolderCommand;
}

const std::string& textOf(MenuItem item) {
    return editor::contextMenuDescription().at(item == MenuItem::Backups ? 0 : 1).text;
}

const char* buttonName(DialogButton button) {
    switch (button) {
        case DialogButton::Restore:
            return "RestoreButton";
        case DialogButton::ShowFolder:
            return "ShowFolderButton";
        default:
            return "CloseButton";
    }
}

class Win32BackupsDriver final : public BackupsDriver {
  public:
    Win32BackupsDriver() : window_(makeFormDriver()), form_(win32FormOf(*window_)) {
        editor::TForm1& behaviour = form_.form();
        boxes_.install(behaviour);
        // The dialog as the window shows it, modal over the window; the test's
        // own loop takes the place of the one that waits for it to close.
        behaviour.setBackupsDialog([this](editor::BackupsSession session) {
            if (dialogOpen())
                throw std::logic_error("a second Backups dialog over a modal one");
            dialog_.reset();
            dialog_ = std::make_unique<win32::BackupsDialog>(form_.hwnd(), std::move(session));
            pump();
        });
    }

    FormDriver& window() override { return *window_; }

    bool enabled(MenuItem item) override {
        const UINT state =
            ::GetMenuState(form_.backupsMenu().popupMenu(), commandOf(item), MF_BYCOMMAND);
        if (state == static_cast<UINT>(-1))
            throw std::logic_error("the context menu has no item " + textOf(item));
        return !(state & (MF_GRAYED | MF_DISABLED));
    }

    // A right click beside "Save All", where the window itself takes it; the
    // item picked with the arrow keys and Return (a greyed one cannot be).
    void choose(MenuItem item) override {
        win32test::MenuUser user(textOf(item));
        win32test::rightClickAt(form_.hwnd(),
                                {win32::scaled(300, form_.dpi()), win32::scaled(235, form_.dpi())});
        if (!user.seen())
            throw std::runtime_error("the context menu did not open");
        pump();
    }

    void answerQuestion(bool yes) override { boxes_.answer = yes; }
    std::vector<ShownError> takeQuestions() override { return std::exchange(boxes_.questions, {}); }
    std::vector<ShownError> takeNotices() override { return std::exchange(boxes_.notices, {}); }
    std::vector<ShownFolder> takeShownFolders() override {
        return std::exchange(boxes_.folders, {});
    }

    // Closed, it is out of sight and the main window takes the input again.
    bool dialogOpen() override {
        if (!dialog_ || !dialog_->isOpen())
            return false;
        if (!::IsWindowVisible(dialog_->hwnd()) || ::IsWindowEnabled(form_.hwnd()))
            throw std::logic_error("an open Backups dialog that is not modal");
        return true;
    }

    std::string dialogCaption() override { return win32::windowText(open().hwnd()); }

    std::vector<std::vector<std::string>> rows() override {
        const win32::ReportList& list = open().list();
        std::vector<std::vector<std::string>> rows;
        if (!::IsWindowVisible(list.hwnd()))
            return rows;
        for (int row = 0; row < list.rowCount(); ++row)
            rows.push_back({list.text(row, 0), list.text(row, 1), list.text(row, 2)});
        return rows;
    }

    std::string emptyText() override {
        HWND label = open().control("EmptyLabel");
        return ::IsWindowVisible(label) ? win32::windowText(label) : std::string();
    }

    void selectRow(int row) override { win32test::clickRow(open().control("BackupList"), row); }

    bool enabled(DialogButton button) override {
        return ::IsWindowEnabled(open().control(buttonName(button)));
    }

    // The system delivers no click to a disabled button.
    void click(DialogButton button) override {
        HWND target = open().control(buttonName(button));
        if (::IsWindowEnabled(target))
            win32test::clickCentre(target);
        pump();
    }

  private:
    void pump() { win32test::pump(dialog_ && dialog_->isOpen() ? dialog_->hwnd() : form_.hwnd()); }

    win32::BackupsDialog& open() {
        if (!dialogOpen())
            throw std::logic_error("the Backups dialog is not open");
        return *dialog_;
    }

    std::unique_ptr<FormDriver> window_;
    win32::Form1Window& form_;
    RecordedBoxes boxes_;
    std::unique_ptr<win32::BackupsDialog> dialog_;  // after the window: it goes first
};

}  // namespace

std::unique_ptr<BackupsDriver> makeBackupsDriver() {
    return std::make_unique<Win32BackupsDriver>();
}

}  // namespace tables
