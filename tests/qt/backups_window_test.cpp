// What only the Qt window shows of the backups: the keyboard's ways to the
// context menu and through the dialog, the real question box, the desktop's
// folder handler, and what a screen reader is told of the list.
#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "character_file_builder.h"
#include "charfile/backup.h"
#include "charfile/character_file.h"
#include "form_fixture.h"
#include "qt/backups_dialog.h"
#include "temp_dir.h"

namespace {

using testsupport::CharacterFileBuilder;

// Each test gets a fresh temporary folder from dir and a character file path "keys.chr" inside it.
// The form comes from FormTest.
class BackupsWindow : public FormTest {
  protected:
    // A file with one backup of Strength 30, Strength 31 now; open in the window.
    void openWithHistory() {
        CharacterFileBuilder().strength(30).writeTo(path);
        auto image = charfile::ReadCharacter(path);
        // Index 0 of the attribute block is changed to 31, the "Strength 31 now" of the comment
        // above. The save that follows is what leaves the Strength 30 version behind as the one
        // backup the tests expect.
        image.AttributeBlock[0] = 31;
        charfile::SaveCharacter(path, image);
        form.openFile(QString::fromStdString(path));
    }

    // Looks the form's popup menu up by its object name, so it finds it wherever it sits among the
    // form's children.
    QMenu* menu() { return form.findChild<QMenu*>(QStringLiteral("PopupMenu1")); }

    // Hidden dialogs may still be children of the form, so only a visible one counts. Tests read
    // nullptr as "the dialog has closed".
    qtui::BackupsDialog* dialog() {
        for (auto* shown : form.findChildren<qtui::BackupsDialog*>()) {
            if (shown->isVisible())
                return shown;
        }
        return nullptr;
    }

    // Down to the first item, then Return, as the keyboard picks a menu item.
    void pickFirstItem() {
        // The menu appears only once the key event has been processed, so the wait spins the event
        // loop before keys are sent to it.
        ASSERT_TRUE(QTest::qWaitFor([this] { return menu()->isVisible(); }));
        QTest::keyClick(menu(), Qt::Key_Down);
        QTest::keyClick(menu(), Qt::Key_Return);
        // Returns only after the chosen item has put a visible backups dialog up.
        ASSERT_TRUE(QTest::qWaitFor([this] { return dialog() != nullptr; }));
    }

    // dir is declared before path, so the folder exists when path is built from it.
    testsupport::TempDir dir;
    std::string path = dir.file("keys.chr");
};

TEST_F(BackupsWindow, TheKeyboardAloneGoesFromShiftF10ToARestoredFile) {
    openWithHistory();
    // The exact bytes the builder writes for Strength 30: after a restore the file on disk must
    // equal them byte for byte.
    const auto backup = CharacterFileBuilder().strength(30).bytes();
    QTest::keyClick(form.Edit2, Qt::Key_F10, Qt::ShiftModifier);
    pickFirstItem();
    qtui::BackupsDialog* shown = dialog();
    ASSERT_TRUE(QTest::qWaitForWindowActive(shown));
    // On failure, the name of the widget that took the focus is printed.
    EXPECT_EQ(QApplication::focusWidget(), shown->BackupList)
        << QApplication::focusWidget()->objectName().toStdString();
    // Down selects the single backup row, which is what enables the Restore button.
    QTest::keyClick(shown->BackupList, Qt::Key_Down);
    EXPECT_TRUE(shown->RestoreButton->isEnabled());
    // The real question: its icon, "No" the default; Escape is "No", "Yes" its mnemonic.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString defaultButton;
    {
        // The watcher calls back with the modal widget as soon as it appears. Icon and default
        // button are copied out by reference before Escape closes the box.
        ModalWatcher no([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            icon = box->icon();
            defaultButton = box->defaultButton()->text();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        // Return in the list asks the restore question. The watcher above answers it before this
        // scope ends.
        QTest::keyClick(shown->BackupList, Qt::Key_Return);
        ASSERT_TRUE(no.seen());
    }
    EXPECT_EQ(icon, QMessageBox::Question);
    // Removing '&' strips the mnemonic marker, so "&No" and "No" compare equal.
    EXPECT_EQ(defaultButton.remove('&'), QStringLiteral("No"));
    // Answering No must leave the file as it was, not turned into the backup.
    EXPECT_NE(testsupport::readFileBytes(path), backup);
    {
        ModalWatcher yes(
            [](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Y, Qt::AltModifier); });
        QTest::keyClick(shown->BackupList, Qt::Key_Return);
        ASSERT_TRUE(yes.seen());
    }
    EXPECT_TRUE(QTest::qWaitFor([this] { return dialog() == nullptr; }));
    EXPECT_EQ(testsupport::readFileBytes(path), backup);
    // The form's list shows 30 in its third row, so the window reloaded the restored file.
    EXPECT_EQ(qtui::rowValue(form.ListView1->topLevelItem(2)), QStringLiteral("30"));
}

// A Keyboard-reason context menu event sent straight to the line edit, as the Menu key would send
// it. QLineEdit would otherwise show its own standard menu instead of PopupMenu1.
TEST_F(BackupsWindow, TheContextMenuKeyOpensTheWindowsMenuEvenInTheNameField) {
    openWithHistory();
    form.PageControl1->setCurrentIndex(1);
    form.Edit2->setFocus();
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(2, 2),
                          form.Edit2->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(form.Edit2, &key);
    pickFirstItem();
    // Escape closes the dialog without a restore.
    QTest::keyClick(dialog(), Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([this] { return dialog() == nullptr; }));
}

TEST_F(BackupsWindow, AScreenReaderHearsTheListsColumns) {
    openWithHistory();
    QTest::keyClick(&form, Qt::Key_F10, Qt::ShiftModifier);
    pickFirstItem();
    // The change column reads "Strength 31 → 30": the current value, then the one a restore would
    // bring back.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(dialog()->BackupList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Backups"));
    QAccessibleTableInterface* table = list->tableInterface();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->columnCount(), 3);
    EXPECT_EQ(table->columnDescription(0), QStringLiteral("Saved"));
    EXPECT_EQ(table->columnDescription(1), QStringLiteral("Restoring changes"));
    EXPECT_EQ(table->columnDescription(2), QStringLiteral("Note"));
    EXPECT_EQ(table->rowCount(), 1);
    QAccessibleInterface* change = table->cellAt(0, 1);
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->text(QAccessible::Name), QStringLiteral("Strength 31 \u2192 30"));
    // The dialog is closed so the test does not end with it open.
    dialog()->CloseButton->click();
}

// The desktop's handler of folders is xdg-open here: one of the test's own,
// first on the path, that writes down what it was asked to open.
TEST_F(BackupsWindow, TheFolderGoesToTheDesktopsHandlerOfFolders) {
    const std::filesystem::path bin = dir.path() / "bin";
    const std::filesystem::path asked = dir.path() / "asked";
    std::filesystem::create_directory(bin);
    // The script writes its first argument to a ".part" file and then renames it. The checked file
    // therefore appears only once complete, and the wait below never reads a half-written URL.
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s' \"$1\" > " << asked << ".part && mv "
                                    << asked << ".part " << asked << "\n";
    // Owner execute permission, without which the shell could not run the script.
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    const QByteArray oldPath = qgetenv("PATH");
    // The test's bin folder goes in front of the old PATH, so its xdg-open is found before any
    // installed one.
    qputenv("PATH", QByteArray::fromStdString(bin.string()) + ":" + oldPath);
    openWithHistory();
    QTest::keyClick(&form, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return menu()->isVisible(); }));
    QTest::keyClick(menu(), Qt::Key_Up);  // the last item, "Show Backups Folder"
    QTest::keyClick(menu(), Qt::Key_Return);
    // The handler runs as a separate process, hence the longer five-second wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return std::filesystem::exists(asked); }, 5000));
    qputenv("PATH", oldPath);
    std::ifstream in(asked);
    const std::string url((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(url, QUrl::fromLocalFile(QString::fromStdString(charfile::backupFolderFor(path)))
                       .toString()
                       .toStdString());
}

}  // namespace
