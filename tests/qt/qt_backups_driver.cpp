// The backups tables against the real Qt window: its context menu opened by a
// right click, the real "Backups" dialog, clicked as a person does.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <stdexcept>
#include <utility>

#include "backups_driver.h"
#include "form_fixture.h"
#include "qt/backups_dialog.h"
#include "qt/form1.h"
#include "qt/text_scale.h"
#include "recorded_boxes.h"

namespace tables {

// Gives the Qt window behind a FormDriver made by makeFormDriver, so this driver can reach its
// menu and dialogs.
qtui::Form1Window& qtFormOf(FormDriver& driver);

namespace {

const char* itemName(MenuItem item) {
    return item == MenuItem::Backups ? "Backups1" : "ShowBackupsFolder1";
}

class QtBackupsDriver final : public BackupsDriver {
  public:
    // window_ is declared before form_, so it is built first and form_ can refer into it; the
    // recorded boxes then go into the window's behaviour, so questions, notices and shown folders
    // are recorded instead of shown.
    QtBackupsDriver() : window_(makeFormDriver()), form_(qtFormOf(*window_)) {
        boxes_.install(form_.behaviour());
    }

    FormDriver& window() override { return *window_; }

    bool enabled(MenuItem item) override { return actionOf(item)->isEnabled(); }

    // A right click beside "Save All", where the window itself takes it. It
    // goes to the window system's window, as a person's click comes, which
    // makes the context menu's event of it.
    void choose(MenuItem item) override {
        QMenu* menu = form_.findChild<QMenu*>(QStringLiteral("PopupMenu1"));
        // The point goes through qtui::scaled, so the click follows the window's scaled layout.
        QTest::mouseClick(form_.windowHandle(), Qt::RightButton, {},
                          QPoint(qtui::scaled(300), qtui::scaled(235)));
        // A menu that never shows throws, rather than letting the click below land on nothing.
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); }))
            throw std::runtime_error("the context menu did not open");
        QAction* action = actionOf(item);
        // Clicks the item's own rectangle, so a disabled item is clicked too, and the tables see
        // that nothing happens.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
        if (menu->isVisible())
            menu->hide();  // a disabled item leaves it open
        // A zero wait lets the events posted by the click run before the tables look.
        QTest::qWait(0);
    }

    // Sets the reply the recorded boxes give to the next question; nothing is asked here.
    void answerQuestion(bool yes) override { boxes_.answer = yes; }
    // Each take returns what was recorded since the last take and empties the record, so every
    // table step sees only its own boxes.
    std::vector<ShownError> takeQuestions() override { return std::exchange(boxes_.questions, {}); }
    std::vector<ShownError> takeNotices() override { return std::exchange(boxes_.notices, {}); }
    std::vector<ShownFolder> takeShownFolders() override {
        return std::exchange(boxes_.folders, {});
    }

    bool dialogOpen() override { return shownDialog() != nullptr; }
    std::string dialogCaption() override { return open()->windowTitle().toStdString(); }

    std::vector<std::vector<std::string>> rows() override {
        const QTreeWidget* list = open()->BackupList;
        std::vector<std::vector<std::string>> rows;
        // A hidden list reads as no rows; the empty case then shows through emptyText.
        if (list->isHidden())
            return rows;
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = list->topLevelItem(row);
            rows.push_back({item->text(0).toStdString(), item->text(1).toStdString(),
                            item->text(2).toStdString()});
        }
        return rows;
    }

    std::string emptyText() override {
        const QLabel* label = open()->EmptyLabel;
        // A hidden label means the list is showing, and the text reads as empty.
        return label->isHidden() ? std::string() : label->text().toStdString();
    }

    void selectRow(int row) override { clickRow(open()->BackupList, row); }

    bool enabled(DialogButton button) override { return buttonOf(button)->isEnabled(); }

    void click(DialogButton button) override {
        QTest::mouseClick(buttonOf(button), Qt::LeftButton);
        QTest::qWait(0);
    }

  private:
    QAction* actionOf(MenuItem item) {
        auto* action = form_.findChild<QAction*>(QString::fromLatin1(itemName(item)));
        if (!action)
            throw std::runtime_error("no menu item " + std::string(itemName(item)));
        return action;
    }

    // A closed dialog waits for its deletion hidden.
    qtui::BackupsDialog* shownDialog() {
        // Looks for a visible one among all BackupsDialog children, since a closed dialog stays a
        // child until it is deleted and may sit beside a newer one.
        for (auto* dialog : form_.findChildren<qtui::BackupsDialog*>()) {
            if (dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    qtui::BackupsDialog* open() {
        qtui::BackupsDialog* dialog = shownDialog();
        if (!dialog)
            throw std::logic_error("the Backups dialog is not open");
        return dialog;
    }

    QPushButton* buttonOf(DialogButton button) {
        qtui::BackupsDialog* dialog = open();
        switch (button) {
            case DialogButton::Restore:
                return dialog->RestoreButton;
            case DialogButton::ShowFolder:
                return dialog->ShowFolderButton;
            // Any other button is taken as Close.
            default:
                return dialog->CloseButton;
        }
    }

    std::unique_ptr<FormDriver> window_;
    qtui::Form1Window& form_;
    // Records what the window's boxes would have shown; its answer field sets the reply to
    // questions.
    RecordedBoxes boxes_;
};

}  // namespace

std::unique_ptr<BackupsDriver> makeBackupsDriver() {
    return std::make_unique<QtBackupsDriver>();
}

}  // namespace tables
