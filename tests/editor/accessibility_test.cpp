/*
 * Checks what the editor window exposes through Qt's accessibility tree. Every control the
 * keyboard reaches must appear with the expected name and role. A choice showing an item is named
 * by that item and linked to its label. The numeric field must report its value, and its spin
 * button must step it through actions. The cases use SessionTest's form and its open, write and
 * clickRow helpers. accessibleTree walks the tree from the window once, and lookups then go by
 * widget.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "controls/report_list.h"
#include "controls/spin_button.h"
#include "controls/spin_edit.h"
#include "session_fixture.h"

namespace {

// The controls' interfaces as the accessibility tree reaches them from the window.
std::map<const QObject*, QAccessibleInterface*> accessibleTree(QWidget* window) {
    // The walk uses an explicit stack. An interface that is null, not a widget or already visited
    // is dropped together with its children, so list rows and other non-widget items are never
    // explored. The visited check also stops cycles.
    std::map<const QObject*, QAccessibleInterface*> found;
    std::vector<QAccessibleInterface*> open = {QAccessible::queryAccessibleInterface(window)};
    while (!open.empty()) {
        QAccessibleInterface* iface = open.back();
        open.pop_back();
        if (!iface || !iface->object() || !iface->object()->isWidgetType() ||
            found.count(iface->object()))
            continue;
        found[iface->object()] = iface;
        for (int i = 0; i < iface->childCount(); ++i) open.push_back(iface->child(i));
    }
    return found;
}

// The focusable part of a QTabWidget is its tab bar. Searching direct children only avoids finding
// the bar of a tab widget nested inside it.
QWidget* tabsOf(QTabWidget* pages) {
    return pages->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
}

struct Accessible {
    QWidget* control;
    const char* name;
    QAccessible::Role role;
};

// A control without an object name is described by its class and its parent's name, so it needs a
// parent widget.
std::string describe(const QWidget* control) {
    const QString name = control->objectName();
    return (name.isEmpty() ? QString::fromLatin1(control->metaObject()->className()) + " in " +
                                 control->parentWidget()->objectName()
                           : name)
        .toStdString();
}

using Accessibility = SessionTest;

TEST_F(Accessibility, EveryControlAPersonCanReachHasItsNameAndRoleInTheTree) {
    const std::vector<Accessible> expected = {
        {form.Button2, "Close", QAccessible::Button},
        // Qt's tab bar reports its current tab as its name.
        {tabsOf(form.PageControl1), "Settings", QAccessible::PageTabList},
        {form.Button1, "Open...", QAccessible::Button},
        {form.Edit2, "Name", QAccessible::EditableText},
        // Named by their labels until a character is open (below).
        {form.ComboBox2, "Class", QAccessible::ComboBox},
        {form.ComboBox3, "Difficult", QAccessible::ComboBox},
        {form.ComboBox4, "Profi", QAccessible::ComboBox},
        {tabsOf(form.PageControl2), "Charakter", QAccessible::PageTabList},
        {form.ListView1, "Attributes", QAccessible::Tree},
        {form.SpinEdit1, "Value", QAccessible::SpinBox},
        {form.SpinEdit1->lineEdit(), "Value", QAccessible::EditableText},
        {form.SpinEdit1->spinButton(), "Step", QAccessible::Button},
        {form.Button3, "Set", QAccessible::Button},
        {form.ListView2, "Skills", QAccessible::Tree},
        {form.SpinEdit2, "Skill points", QAccessible::SpinBox},
        {form.SpinEdit2->lineEdit(), "Skill points", QAccessible::EditableText},
        {form.SpinEdit2->spinButton(), "Step", QAccessible::Button},
        {form.Button4, "Set", QAccessible::Button},
        {form.ListBox1, "About", QAccessible::List},
        {form.Update1, "Save All", QAccessible::Button},
    };
    // Every control is looked up in the tree built once from the window, and each must be found
    // there.
    const auto tree = accessibleTree(&form);
    for (const Accessible& a : expected) {
        SCOPED_TRACE(describe(a.control));
        const auto it = tree.find(a.control);
        ASSERT_NE(it, tree.end()) << "not in the accessibility tree";
        EXPECT_EQ(it->second->text(QAccessible::Name), a.name);
        EXPECT_EQ(it->second->role(), a.role) << it->second->role();
    }
    // The table holds every control the keyboard reaches, on every page; a tab
    // bar's scroll buttons stay hidden while its tabs fit.
    for (QWidget* w = form.nextInFocusChain(); w != &form; w = w->nextInFocusChain()) {
        // isHidden reports only a widget's own hidden flag. Controls on pages not currently shown
        // therefore still count, while explicitly hidden ones, such as the tab bars' scroll
        // buttons, are skipped.
        if (w->window() != &form || !(w->focusPolicy() & Qt::TabFocus) || w->isHidden())
            continue;
        EXPECT_TRUE(std::any_of(expected.begin(), expected.end(),
                                [w](const Accessible& a) { return a.control == w; }))
            << describe(w) << " takes the focus and is not in the table";
    }
}

// On Linux, Qt 6.4's combo box reports its current item as its name and leaves
// naming it to the label (the Label relation); with no item it reports its own
// name.
TEST_F(Accessibility, AChoiceShowingAnItemIsNamedByItsLabel) {
    // With these bytes the three choices are expected to show Paladin, Hell and Yes.
    open(write(testsupport::CharacterFileBuilder().classByte(3).difficultyByte(20).statusByte(4)));
    const std::vector<std::tuple<QComboBox*, QLabel*, const char*>> choices = {
        {form.ComboBox2, form.Label6, "Paladin"},
        {form.ComboBox3, form.Label7, "Hell"},
        {form.ComboBox4, form.Label3, "Yes"},
    };
    for (const auto& [choice, label, item] : choices) {
        SCOPED_TRACE(describe(choice));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(choice);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name), item);
        EXPECT_EQ(iface->text(QAccessible::Value), item);
        // There must be exactly one Label relation, and it must point at the label widget itself
        // and carry that label's text.
        const auto labels = iface->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels.front().first->object(), label);
        EXPECT_EQ(labels.front().first->text(QAccessible::Name), label->text());
    }
}

// The numeric field tells its text as its value, and its spin button steps it.
TEST_F(Accessibility, TheNumericFieldGivesItsValueAndItsButtonSteps) {
    // Skill slot 2 holds 40. Selecting row 2 on the skills page loads that value into SpinEdit2.
    open(write(testsupport::CharacterFileBuilder().skill(2, 40)));
    form.PageControl2->setCurrentWidget(form.TabSheet5);
    clickRow(form.ListView2, 2);
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(form.SpinEdit2);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(QAccessible::Value), "40");
    EXPECT_TRUE(field->state().editable);
    QAccessibleActionInterface* step =
        QAccessible::queryAccessibleInterface(form.SpinEdit2->spinButton())->actionInterface();
    ASSERT_NE(step, nullptr);
    // Each action moves the value by one: 40 rises to 41, then two decreases give 39. Afterwards
    // both the text and the accessible value read 39, and the Set button is enabled.
    step->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(form.SpinEdit2->text(), "41");
    step->doAction(QAccessibleActionInterface::decreaseAction());
    step->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(form.SpinEdit2->text(), "39");
    EXPECT_EQ(field->text(QAccessible::Value), "39");
    EXPECT_TRUE(form.Button4->isEnabled());
}

}  // namespace
