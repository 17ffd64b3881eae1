#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <vector>

#include "charfile/errors.h"
#include "editor/error_box.h"
#include "form_fixture.h"

namespace {

struct CaptionCase {
    const char* programFile;
    const char* caption;
};

TEST(ErrorBoxCaption, IsTheProgramNameUpToTheFirstFullStopWithTheRestInLowerCase) {
    const std::vector<CaptionCase> cases = {
        {"/usr/bin/duskmarrow-editor", "duskmarrow-editor"},
        {"C:/Games/Project1.exe", "Project1"},
        {"/opt/PROJECT1.EXE", "Project1"},
        {"/opt/a.b/Tool.Name.v2", "Tool"},
        {"/opt/MyEditor", "Myeditor"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(editor::errorBoxCaption(c.programFile), c.caption) << c.programFile;
}

struct Shown {
    QString caption;
    QString message;
};

class ErrorBoxTest : public FormTest {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        form.setErrorBox([this](const QString& caption, const QString& message) {
            shown.push_back({caption, message});
        });
    }

    std::vector<Shown> shown;
};

struct TextCase {
    const char* message;
    const char* shown;
};

TEST_F(ErrorBoxTest, ShowsTheMessageWithAFullStopWhenItsLastCharacterSortsAboveOne) {
    const std::vector<TextCase> cases = {
        {"'12a' ist kein gültiger Integerwert", "'12a' ist kein gültiger Integerwert."},
        {"Der Index der Liste überschreitet das Maximum (0)",
         "Der Index der Liste überschreitet das Maximum (0)"},
        {"Datei nicht gefunden", "Datei nicht gefunden."},
        {"Schon mit Punkt.", "Schon mit Punkt."},
        {"endet mit -", "endet mit -"},
        {"endet mit /", "endet mit /."},
        {"endet mit Leerzeichen ", "endet mit Leerzeichen "},
        {"endet mit ü", "endet mit ü."},
        {"", ""},
    };
    for (const auto& c : cases)
        FormAccess::guard(form, [&] { throw charfile::Exception(c.message); });

    ASSERT_EQ(shown.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(shown[i].caption, "qt_window_tests");
        EXPECT_EQ(shown[i].message, QString::fromUtf8(cases[i].shown)) << cases[i].message;
    }
}

TEST_F(ErrorBoxTest, ShowsNothingWhenTheHandlerSucceeds) {
    bool ran = false;
    FormAccess::guard(form, [&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(shown.empty());
}

TEST_F(FormTest, RealErrorBoxHasAStopIconAndOneOkButton) {
    QMessageBox* seen = nullptr;
    ModalWatcher watcher([&](QWidget* modal) {
        seen = qobject_cast<QMessageBox*>(modal);
        if (!seen) {
            ADD_FAILURE() << "not a message box: " << modal->metaObject()->className();
            modal->close();
            return;
        }
        EXPECT_EQ(seen->windowTitle(), "qt_window_tests");
        EXPECT_EQ(seen->text(), "Datei nicht gefunden.");
        EXPECT_EQ(seen->icon(), QMessageBox::Critical);
        ASSERT_EQ(seen->buttons().size(), 1);
        EXPECT_EQ(seen->standardButton(seen->buttons().front()), QMessageBox::Ok);
        QTest::mouseClick(seen->buttons().front(), Qt::LeftButton);
    });
    FormAccess::guard(form, [] { throw charfile::Exception("Datei nicht gefunden"); });
    EXPECT_TRUE(watcher.seen());
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A typed "<b>" is part of the message: the real box shows it as typed, never as markup.
TEST_F(FormTest, RealErrorBoxShowsTheMessageAsPlainText) {
    const QString message = QStringLiteral("'<b>' ist kein gültiger Integerwert.");
    QString shownText;
    ModalWatcher watcher([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box) {
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            EXPECT_NE(label, nullptr);
            if (label) {
                EXPECT_EQ(label->textFormat(), Qt::PlainText);
                shownText = label->text();
            }
            QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
        } else {
            modal->close();
        }
    });
    FormAccess::guard(form,
                      [] { throw charfile::Exception("'<b>' ist kein gültiger Integerwert"); });
    EXPECT_TRUE(watcher.seen());
    EXPECT_EQ(shownText, message);
}

}  // namespace
