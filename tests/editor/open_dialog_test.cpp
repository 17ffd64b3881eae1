/*
 * Drives the open command's real file dialog in a Qt build. A ModalWatcher answers the modal
 * dialog as it appears: it types a name and presses Return, or it presses Escape. The fixture
 * moves the process's current folder into a temporary folder before the form is set up and
 * restores it afterwards, so the dialog's starting folder can be compared against a known path.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>

#include "form_fixture.h"

namespace {

class OpenDialogTest : public FormTest {
  protected:
    // The temporary folder must be current before FormTest::SetUp builds the form.
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        FormTest::SetUp();
    }
    void TearDown() override { QDir::setCurrent(startFolder); }

    const QString startFolder = QDir::currentPath();
    QTemporaryDir folder;
};

// Types a name into the dialog and presses Return, or presses Escape for none.
std::function<void(QWidget*)> answerWith(QFileDialog*& seen, const QString& name) {
    // The caller's pointer is captured by reference and set to whatever modal appears. A dialog
    // without a line edit of that name is cancelled, the same way as an empty name.
    return [&seen, name](QWidget* modal) {
        seen = qobject_cast<QFileDialog*>(modal);
        if (!seen) {
            ADD_FAILURE() << "not a file dialog: " << modal->metaObject()->className();
            modal->close();
            return;
        }
        auto* nameEdit = seen->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name.isEmpty() || !nameEdit) {
            QTest::keyClick(seen, Qt::Key_Escape);
            return;
        }
        QTest::keyClicks(nameEdit, name);
        QTest::keyClick(nameEdit, Qt::Key_Return);
    };
}

// The dialog exists only once chooseFile first needs it. The name of a file that does not exist is
// still returned.
TEST_F(OpenDialogTest, IsMadeOnFirstUseStartsInTheCurrentFolderAndAcceptsAMissingName) {
    EXPECT_EQ(form.OpenDialog1, nullptr);
    EXPECT_EQ(form.findChild<QFileDialog*>(), nullptr);

    QFileDialog* seen = nullptr;
    std::optional<QString> chosen;
    {
        ModalWatcher watcher(answerWith(seen, QStringLiteral("missing.chr")));
        chosen = form.chooseFile();
        ASSERT_TRUE(watcher.seen());
    }
    ASSERT_NE(seen, nullptr);
    EXPECT_EQ(seen, form.OpenDialog1);
    EXPECT_EQ(seen->objectName(), "OpenDialog1");
    EXPECT_EQ(QDir(seen->directory()).canonicalPath(), QDir(folder.path()).canonicalPath());
    EXPECT_EQ(seen->nameFilters(), QStringList({QStringLiteral("All Files (*)")}));
    EXPECT_TRUE(seen->defaultSuffix().isEmpty());
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(QFileInfo(*chosen).fileName(), "missing.chr");
    EXPECT_FALSE(QFileInfo::exists(*chosen));
}

TEST_F(OpenDialogTest, CancelChoosesNothing) {
    QFileDialog* seen = nullptr;
    ModalWatcher watcher(answerWith(seen, QString()));
    EXPECT_EQ(form.chooseFile(), std::nullopt);
    EXPECT_TRUE(watcher.seen());
}

}  // namespace
