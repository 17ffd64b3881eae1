#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>

#include "charfile/errors.h"
#include "form_fixture.h"

namespace {

// The box itself; what it shows of a handler's exception is the behaviour
// tables' (tests/editor/error_box_tables.cpp). Its caption is the running
// program's name, as Qt gives it.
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
