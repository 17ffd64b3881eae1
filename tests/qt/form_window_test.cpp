#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <vector>

#include "form_fixture.h"
#include "qt/spin_edit.h"
#include "qt/window_font.h"

namespace {

TEST_F(FormTest, WindowIsAFixedCentredDialogFrameWithoutMinimiseOrMaximise) {
    EXPECT_EQ(form.objectName(), "Form1");
    EXPECT_EQ(form.windowTitle(), "Duskmarrow - Editor v1.5 (beta)");
    EXPECT_EQ(form.size(), QSize(371, 252));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    const QPoint offCentre =
        form.frameGeometry().center() - form.screen()->availableGeometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 2);
    EXPECT_EQ(form.font().family(), qtui::windowFont().family());
    EXPECT_EQ(form.font().pointSize(), 8);
    EXPECT_FALSE(form.windowIcon().isNull());
}

TEST_F(FormTest, CloseClosesTheWindowWithoutAsking) {
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(form.testAttribute(Qt::WA_QuitOnClose));
}

// The named control that holds the keyboard focus.
QString focusedControl() {
    for (QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_"))
            return w->objectName();
    }
    return {};
}

struct FocusCase {
    const char* page;
    const char* innerPage;
    QStringList order;  // from Button2 on, once round
};

TEST_F(FormTest, TabMovesDepthFirstThroughTheShownPagesAndLeavesTheLists) {
    for (QWidget* w : {static_cast<QWidget*>(form.ComboBox2), static_cast<QWidget*>(form.ComboBox3),
                       static_cast<QWidget*>(form.ComboBox4), static_cast<QWidget*>(form.SpinEdit1),
                       static_cast<QWidget*>(form.SpinEdit2), static_cast<QWidget*>(form.Button3),
                       static_cast<QWidget*>(form.Button4), static_cast<QWidget*>(form.Update1)})
        w->setEnabled(true);
    const std::vector<FocusCase> cases = {
        {"TabSheet1", "TabSheet4", {"Button2", "PageControl1", "Update1"}},
        {"TabSheet2",
         "TabSheet4",
         {"Button2", "PageControl1", "ComboBox2", "ComboBox3", "Button1", "Edit2", "PageControl2",
          "ListView1", "SpinEdit1", "Button3", "ComboBox4", "Update1"}},
        {"TabSheet2",
         "TabSheet5",
         {"Button2", "PageControl1", "ComboBox2", "ComboBox3", "Button1", "Edit2", "PageControl2",
          "SpinEdit2", "Button4", "ListView2", "ComboBox4", "Update1"}},
        {"TabSheet3", "TabSheet4", {"Button2", "PageControl1", "ListBox1", "Update1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.page) + "/" + c.innerPage);
        form.PageControl1->setCurrentWidget(form.findChild<QWidget*>(c.page));
        form.PageControl2->setCurrentWidget(form.findChild<QWidget*>(c.innerPage));
        form.Button2->setFocus(Qt::TabFocusReason);
        QStringList visited;
        for (qsizetype i = 0; i <= c.order.size(); ++i) {
            visited.append(focusedControl());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        EXPECT_EQ(visited, c.order + QStringList{"Button2"});
    }
}

}  // namespace
