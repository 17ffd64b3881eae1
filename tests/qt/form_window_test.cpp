/*
 * Checks the main window against its fixed form: frame, title, size, centring, font and icon in
 * one test, the Close button in a second, and the Tab order on each shown page pair in a third.
 * Every test starts from FormTest's fresh window, already shown and active, so focus and geometry
 * are real.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <string>
#include <utility>

#include "form1_expected.h"
#include "form_fixture.h"
#include "qt/spin_edit.h"
#include "qt/window_font.h"

namespace {

TEST_F(FormTest, WindowIsAFixedCentredDialogFrameWithoutMinimiseOrMaximise) {
    EXPECT_EQ(form.objectName(), "Form1");
    EXPECT_EQ(form.windowTitle(), "Duskmarrow - Editor v1.5 (beta)");
    EXPECT_EQ(form.size(), QSize(371, 252));
    // Equal minimum and maximum sizes are what make the window fixed; the exact 371 by 252 alone
    // would not stop resizing.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // The frame's centre may sit up to two pixels from the centre of the screen's available area,
    // so sizes that round when halved still pass.
    const QPoint offCentre =
        form.frameGeometry().center() - form.screen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 2);
    // The family is compared with windowFont() rather than a literal, so the check follows
    // whatever family that helper gives on this platform.
    EXPECT_EQ(form.font().family(), qtui::windowFont().family());
    EXPECT_EQ(form.font().pointSize(), 8);
    EXPECT_FALSE(form.windowIcon().isNull());
}

TEST_F(FormTest, CloseClosesTheWindowWithoutAsking) {
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // WA_QuitOnClose stays set, so closing this window counts towards Qt quitting the application.
    EXPECT_TRUE(form.testAttribute(Qt::WA_QuitOnClose));
}

// The named control that holds the keyboard focus.
QString focusedControl() {
    // Walks up from the focused widget through its parents, because focus can land on an inner
    // part of a control whose name is empty or starts with qt_.
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_"))
            return w->objectName();
    }
    return {};
}

TEST_F(FormTest, TabMovesDepthFirstThroughTheShownPagesAndLeavesTheLists) {
    // Enabling these first means Tab skips none of them for being disabled, so the whole chain is
    // compared.
    for (QWidget* w : {static_cast<QWidget*>(form.ComboBox2), static_cast<QWidget*>(form.ComboBox3),
                       static_cast<QWidget*>(form.ComboBox4), static_cast<QWidget*>(form.SpinEdit1),
                       static_cast<QWidget*>(form.SpinEdit2), static_cast<QWidget*>(form.Button3),
                       static_cast<QWidget*>(form.Button4), static_cast<QWidget*>(form.Update1)})
        w->setEnabled(true);
    // Each pair is a PageControl1 index and a PageControl2 index; formexpect::tabChain gives the
    // names expected for that pair.
    const std::pair<int, int> shownPages[] = {{0, 0}, {1, 0}, {1, 1}, {2, 0}};
    for (const auto& [page, innerPage] : shownPages) {
        SCOPED_TRACE(testing::Message() << page << "/" << innerPage);
        form.PageControl1->setCurrentIndex(page);
        form.PageControl2->setCurrentIndex(innerPage);
        // Focus starts on Button2 in every round, so the chain from tabChain must begin with
        // Button2.
        form.Button2->setFocus(Qt::TabFocusReason);
        QStringList expected;
        for (const std::string& name : formexpect::tabChain(page, innerPage))
            expected.append(QString::fromStdString(name));
        QStringList visited;
        // Records expected.size() + 1 names, the first before any Tab, so for a chain of n names
        // the last entry must be Button2 again, which proves the order wraps round.
        for (qsizetype i = 0; i <= expected.size(); ++i) {
            visited.append(focusedControl());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        EXPECT_EQ(visited, expected + QStringList{"Button2"});
    }
}

}  // namespace
