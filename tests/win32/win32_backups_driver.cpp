// The backups tables against the real Win32 window under wine: the real
// "Backups" dialog over it, its rows clicked and its buttons pressed with the
// messages a user's clicks produce.
#include <windows.h>

#include <stdexcept>
#include <utility>

#include "backups_driver.h"
#include "editor/dialog_controls.h"
#include "recorded_boxes.h"
#include "user_input.h"
#include "win32/backups_dialog.h"
#include "win32/form1_window.h"
#include "win32/list_view.h"
#include "win32/simple_controls.h"
#include "win32/text.h"

namespace tables {

win32::Form1Window& win32FormOf(FormDriver& driver);

namespace {

// The context menu's items as the behaviour sees them.
class ContextItem final : public editor::TMenuItem {
  public:
    bool enabled() const override { return enabled_; }
    void setEnabled(bool enabled) override { enabled_ = enabled; }

  private:
    bool enabled_ = true;
};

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
        behaviour.setContextMenu({Backups1_, ShowBackupsFolder1_});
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

    bool enabled(MenuItem item) override { return itemOf(item).enabled(); }

    void choose(MenuItem item) override {
        if (itemOf(item).enabled())
            editor::raise(itemOf(item).OnClick);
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

    ContextItem& itemOf(MenuItem item) {
        return item == MenuItem::Backups ? Backups1_ : ShowBackupsFolder1_;
    }

    std::unique_ptr<FormDriver> window_;
    win32::Form1Window& form_;
    ContextItem Backups1_, ShowBackupsFolder1_;
    RecordedBoxes boxes_;
    std::unique_ptr<win32::BackupsDialog> dialog_;  // after the window: it goes first
};

}  // namespace

std::unique_ptr<BackupsDriver> makeBackupsDriver() {
    return std::make_unique<Win32BackupsDriver>();
}

}  // namespace tables
