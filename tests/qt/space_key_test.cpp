#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTabWidget>
#include <QTreeWidgetItem>
#include <string>
#include <vector>

#include "qt/report_list.h"
#include "qt/spin_edit.h"
#include "rows/attribute_rows.h"
#include "session_fixture.h"

namespace {

using testsupport::CharacterFileBuilder;

// Space on a list row, the keyboard's click, as Qt delivers the key: the
// reports it makes, the selection, modifiers, auto-repeat and type-ahead. The
// behaviour tables take rows with it through whole sessions.
class SpaceKey : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        open(write(CharacterFileBuilder().strength(31).dexterity(25).stamina(77).skill(0, 12)));
        form.PageControl2->setCurrentWidget(form.TabSheet4);
        for (qtui::ReportList* list : {form.ListView1, form.ListView2}) {
            connect(list, &qtui::ReportList::currentRowChanged, [this, list](auto* row) {
                reports.push_back("changed " + std::to_string(list->indexOfTopLevelItem(row)));
            });
            connect(list, &qtui::ReportList::listClicked, [this] { reports.push_back("clicked"); });
        }
    }

    template <class Signal, class Slot>
    void connect(qtui::ReportList* list, Signal signal, Slot slot) {
        QObject::connect(list, signal, &form, slot);
    }

    // Into the list as the Tab key goes: the first row gets the focus, unselected.
    void tabInto(qtui::ReportList* list) {
        list->setFocus(Qt::TabFocusReason);
        reports.clear();
    }

    std::vector<std::string> reports;
};

TEST_F(SpaceKey, TakesTheFocusedRowInAsAClickAfterTheArrowsMadeItCurrent) {
    tabInto(form.ListView1);
    ASSERT_EQ(form.ListView1->currentItem(), form.ListView1->topLevelItem(0));
    EXPECT_FALSE(form.ListView1->currentItem()->isSelected());
    for (int i = 0; i < int(rows::kStrengthRow); ++i) QTest::keyClick(form.ListView1, Qt::Key_Down);
    // The arrows make the row current without taking its value in.
    EXPECT_EQ(form.SpinEdit1->text(), "0");
    EXPECT_FALSE(form.SpinEdit1->isEnabled());

    QTest::keyClick(form.ListView1, Qt::Key_Space);
    EXPECT_EQ(reports, (std::vector<std::string>{"changed 1", "changed 2", "clicked"}));
    EXPECT_EQ(FormAccess::currentAttributeRow(form), form.ListView1->topLevelItem(2));
    EXPECT_TRUE(form.ListView1->topLevelItem(2)->isSelected());
    EXPECT_EQ(form.SpinEdit1->text(), "31");
    EXPECT_TRUE(form.SpinEdit1->isEnabled());
    EXPECT_TRUE(form.Button3->isEnabled());
    EXPECT_EQ(shown, QStringList());
}

// A row that has the focus but not the selection, as after the Tab key, is
// selected by Space as by a click; Ctrl never makes it a deselection.
TEST_F(SpaceKey, SelectsTheFocusedRowWithOrWithoutCtrlAndNeverDeselects) {
    for (const auto modifiers : {Qt::NoModifier, Qt::ControlModifier}) {
        SCOPED_TRACE(modifiers == Qt::NoModifier ? "Space" : "Ctrl+Space");
        form.PageControl2->setCurrentWidget(form.TabSheet5);
        tabInto(form.ListView2);
        form.ListView2->clearSelection();
        for (int press = 0; press < 2; ++press) {
            QTest::keyClick(form.ListView2, Qt::Key_Space, modifiers);
            EXPECT_TRUE(form.ListView2->topLevelItem(0)->isSelected()) << "press " << press;
        }
        EXPECT_EQ(reports, (std::vector<std::string>{"clicked", "clicked"}));
        EXPECT_EQ(form.SpinEdit2->text(), "12");
        EXPECT_TRUE(form.SpinEdit2->isEnabled());
        form.SpinEdit2->setText(QStringLiteral("0"));
    }
}

struct NotAClick {
    const char* what;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat;
};

TEST_F(SpaceKey, ItsAutoRepeatOtherModifiersReturnAndEscapeTakeNothingIn) {
    const std::vector<NotAClick> keys = {
        {"held Space", Qt::Key_Space, Qt::NoModifier, true},
        {"held Ctrl+Space", Qt::Key_Space, Qt::ControlModifier, true},
        {"Shift+Space", Qt::Key_Space, Qt::ShiftModifier, false},
        {"Alt+Space", Qt::Key_Space, Qt::AltModifier, false},
        {"Return", Qt::Key_Return, Qt::NoModifier, false},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, false},
    };
    tabInto(form.ListView1);
    QTest::keyClick(form.ListView1, Qt::Key_Down);
    reports.clear();
    for (const NotAClick& k : keys) {
        SCOPED_TRACE(k.what);
        const QString text = k.key == Qt::Key_Space ? QStringLiteral(" ") : QString();
        QKeyEvent press(QEvent::KeyPress, k.key, k.modifiers, text, k.autoRepeat);
        QApplication::sendEvent(form.ListView1, &press);
        EXPECT_EQ(reports, std::vector<std::string>());
        EXPECT_EQ(form.ListView1->currentItem(), form.ListView1->topLevelItem(1));
        EXPECT_TRUE(form.ListView1->currentItem()->isSelected());
        EXPECT_EQ(form.SpinEdit1->text(), "0");
    }
}

TEST_F(SpaceKey, WithoutAFocusedRowDoesNothing) {
    tabInto(form.ListView1);
    form.ListView1->setCurrentItem(nullptr);
    reports.clear();
    QTest::keyClick(form.ListView1, Qt::Key_Space);
    EXPECT_EQ(reports, std::vector<std::string>());
    EXPECT_EQ(form.ListView1->selectedItems().size(), 0);
    EXPECT_FALSE(form.SpinEdit1->isEnabled());
    EXPECT_EQ(shown, QStringList());
}

// Qt's lists search the row captions as letters are typed; a Space between them
// would make the search look for "s " and stay on "Strength".
TEST_F(SpaceKey, NeverJoinsTheTypeAheadSearch) {
    tabInto(form.ListView1);
    QTest::keyClick(form.ListView1, Qt::Key_S);
    ASSERT_EQ(form.ListView1->currentItem(), form.ListView1->topLevelItem(rows::kStrengthRow));
    QTest::keyClick(form.ListView1, Qt::Key_Space);
    EXPECT_EQ(form.SpinEdit1->text(), "31");
    QTest::keyClicks(form.ListView1, QStringLiteral("ta"));
    EXPECT_EQ(form.ListView1->currentItem(), form.ListView1->topLevelItem(rows::kStaminaRow));
}

}  // namespace
