/*
 * Drives the window's open-file dialog as a person would, through a ModalWatcher that answers the
 * dialog once it is modal while the test's own call waits inside it. OpenDialogTest makes a fresh
 * temporary folder current before the window is built and goes back afterwards, so the dialog's
 * starting folder is known. The tests check that the dialog is built only on first use and with
 * what options, that Return on a typed name opens that file and leaves no completion list on
 * screen, and that Escape chooses nothing.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include "character_file_builder.h"
#include "form_fixture.h"

namespace {

class OpenDialogTest : public FormTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        // The folder must be current before FormTest::SetUp builds and shows the window, since the
        // dialog is expected to start in it.
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        FormTest::SetUp();
    }
    void TearDown() override { QDir::setCurrent(startFolder); }

    // Captured when the fixture is constructed, before SetUp changes folder, so TearDown can go
    // back to it.
    const QString startFolder = QDir::currentPath();
    // Removed with the fixture, after TearDown has left it, together with any files a test wrote
    // into it.
    QTemporaryDir folder;
};

// Types a name into the dialog and presses Return, or presses Escape for none.
std::function<void(QWidget*)> answerWith(QFileDialog*& seen, const QString& name) {
    // seen is captured by reference, so the caller's pointer must outlive every call of the
    // returned function.
    return [&seen, name](QWidget* modal) {
        seen = qobject_cast<QFileDialog*>(modal);
        if (!seen) {
            ADD_FAILURE() << "not a file dialog: " << modal->metaObject()->className();
            modal->close();
            return;
        }
        auto* nameEdit = seen->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // An empty name, or a dialog with no fileNameEdit child, is answered with Escape, which
        // cancels it.
        if (name.isEmpty() || !nameEdit) {
            QTest::keyClick(seen, Qt::Key_Escape);
            return;
        }
        QTest::keyClicks(nameEdit, name);
        QTest::keyClick(nameEdit, Qt::Key_Return);
    };
}

TEST_F(OpenDialogTest, IsMadeOnFirstUseStartsInTheCurrentFolderAndAcceptsAMissingName) {
    EXPECT_EQ(form.OpenDialog1, nullptr);
    EXPECT_EQ(form.findChild<QFileDialog*>(), nullptr);

    QFileDialog* seen = nullptr;
    std::optional<QString> chosen;
    {
        // The watcher polls from the event loop that the modal dialog runs, so it must exist
        // before the call that waits; the inner scope stops it before the checks.
        ModalWatcher watcher(answerWith(seen, QStringLiteral("missing.chr")));
        chosen = FormAccess::chooseFile(form);
        ASSERT_TRUE(watcher.seen());
    }
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen, form.OpenDialog1);
    EXPECT_EQ(seen->objectName(), "OpenDialog1");
    EXPECT_FALSE(seen->testOption(QFileDialog::DontUseNativeDialog));
    EXPECT_EQ(QDir(seen->directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
    EXPECT_EQ(seen->nameFilters(), QStringList({QStringLiteral("All Files (*)")}));
    EXPECT_TRUE(seen->defaultSuffix().isEmpty());
    // A name with no file behind it still comes back as a chosen path: the dialog accepts names
    // that do not exist.
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(QFileInfo(*chosen).fileName(), "missing.chr");
    EXPECT_FALSE(QFileInfo::exists(*chosen));
}

// Typing lets the name's completion list open; the Enter that accepts the
// dialog must not leave it on screen over the window.
TEST_F(OpenDialogTest, EnterOpensTheTypedFileAndLeavesNoCompletionListOnScreen) {
    // The file is written into the dialog's folder, so typing "typed" gives the completer
    // typed.chr to offer.
    const std::string path = testsupport::CharacterFileBuilder().name("Typed").writeTo(
        QDir(folder.path()).filePath(QStringLiteral("typed.chr")).toStdString());
    QStringList shown;
    // Replaces the window's error box with a recorder, so a failed open shows up as text in shown
    // instead of a box that would wait for an answer.
    form.setErrorBox([&shown](const QString&, const QString& message) { shown.append(message); });
    form.PageControl1->setCurrentWidget(form.TabSheet2);

    QFileDialog* seen = nullptr;
    QAbstractItemView* completions = nullptr;
    {
        ModalWatcher watcher([&](QWidget* modal) {
            seen = qobject_cast<QFileDialog*>(modal);
            auto* nameEdit = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (!seen || !nameEdit || !nameEdit->completer()) {
                ADD_FAILURE() << "not Qt's file dialog with a completing name field";
                modal->close();
                return;
            }
            // Qt starts a new dialog in the folder the last one left.
            seen->setDirectory(folder.path());
            completions = nameEdit->completer()->popup();
            QTest::keyClicks(nameEdit, QStringLiteral("typed"));
            // The popup must be open after the first part, so that the Return below is pressed
            // while it may still be on screen, which is the case under test.
            EXPECT_TRUE(QTest::qWaitFor([&] { return completions->isVisible(); }, 2000));
            QTest::keyClicks(nameEdit, QStringLiteral(".chr"));
            QTest::keyClick(nameEdit, Qt::Key_Return);
        });
        // Clicking Button1 starts the open through the window's own handler; the watcher answers
        // the dialog from inside that click.
        QTest::mouseClick(form.Button1, Qt::LeftButton);
        ASSERT_TRUE(watcher.seen());
    }
    ASSERT_NE(seen, nullptr);
    EXPECT_TRUE(shown.isEmpty()) << shown.join('\n').toStdString();
    EXPECT_EQ(form.Edit2->text(), "Typed");
    ASSERT_NE(completions, nullptr);
    // Gives a completion list that would come back after the dialog closes time to appear before
    // checking that it is hidden.
    QTest::qWait(300);
    EXPECT_FALSE(completions->isVisible());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

TEST_F(OpenDialogTest, CancelChoosesNothing) {
    QFileDialog* seen = nullptr;
    // An empty name makes answerWith press Escape.
    ModalWatcher watcher(answerWith(seen, QString()));
    EXPECT_EQ(FormAccess::chooseFile(form), std::nullopt);
    EXPECT_TRUE(watcher.seen());
}

}  // namespace
