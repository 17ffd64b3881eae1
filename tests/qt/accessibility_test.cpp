/*
 * Checks the main form as a screen reader meets it through Qt's accessibility interfaces. Every
 * control the keyboard reaches must sit in the tree with a fitting name and role, and no page may
 * read out an object name. Choice boxes leave their name to their labels once they show an item,
 * the numeric fields report, step and take values within their row's bounds, and a disabled field
 * refuses each write assistive technology can make. Tests drive the session fixture's form through
 * open, write and clickRow, with character files built by CharacterFileBuilder.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "qt/report_list.h"
#include "qt/spin_button.h"
#include "qt/spin_edit.h"
#include "rows/attribute_rows.h"
#include "session_fixture.h"

namespace {

// The controls' interfaces as the accessibility tree reaches them from the window.
std::map<const QObject*, QAccessibleInterface*> accessibleTree(QWidget* window) {
    // Keyed by object, so the tests can look up the interface a given control has in the tree.
    std::map<const QObject*, QAccessibleInterface*> found;
    std::vector<QAccessibleInterface*> open = {QAccessible::queryAccessibleInterface(window)};
    while (!open.empty()) {
        QAccessibleInterface* iface = open.back();
        open.pop_back();
        // A depth-first walk with a stack; it skips null interfaces and non-widget objects without
        // walking their children, and a widget reached twice keeps its first interface, which also
        // ends any cycle.
        if (!iface || !iface->object() || !iface->object()->isWidgetType() ||
            found.count(iface->object()))
            continue;
        found[iface->object()] = iface;
        for (int i = 0; i < iface->childCount(); ++i) open.push_back(iface->child(i));
    }
    return found;
}

QWidget* tabsOf(QTabWidget* pages) {
    // The accessible name and role of a page list belong to the tab bar, a direct child of the
    // QTabWidget.
    return pages->findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
}

// One expected row: the control, its accessible Name text and its role.
struct Accessible {
    QWidget* control;
    const char* name;
    QAccessible::Role role;
};

std::string describe(const QWidget* control) {
    const QString name = control->objectName();
    // With no object name the control is described by class and parent's name, so an unnamed
    // control must have a parent widget.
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
        // The text has the keyboard focus, so it is the spin box a screen reader speaks.
        {form.SpinEdit1->lineEdit(), "Value", QAccessible::SpinBox},
        {form.SpinEdit1->spinButton(), "Step", QAccessible::Button},
        {form.Button3, "Set", QAccessible::Button},
        {form.ListView2, "Skills", QAccessible::Tree},
        {form.SpinEdit2, "Skill points", QAccessible::SpinBox},
        {form.SpinEdit2->lineEdit(), "Skill points", QAccessible::SpinBox},
        {form.SpinEdit2->spinButton(), "Step", QAccessible::Button},
        {form.Button4, "Set", QAccessible::Button},
        {form.ListBox1, "About", QAccessible::List},
        {form.Update1, "Save All", QAccessible::Button},
    };
    const auto tree = accessibleTree(&form);
    for (const Accessible& a : expected) {
        SCOPED_TRACE(describe(a.control));
        const auto it = tree.find(a.control);
        // A control missing from the tree fails only its own trace; the loop goes on with the
        // next.
        ASSERT_NE(it, tree.end()) << "not in the accessibility tree";
        EXPECT_EQ(it->second->text(QAccessible::Name), a.name);
        EXPECT_EQ(it->second->role(), a.role) << it->second->role();
    }
    // The table holds every control the keyboard reaches, on every page; a tab
    // bar's scroll buttons stay hidden while its tabs fit.
    for (QWidget* w = form.nextInFocusChain(); w != &form; w = w->nextInFocusChain()) {
        // The chain is walked once around back to the form; widgets of other windows, without tab
        // focus or hidden are skipped, and any other must appear in expected.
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
    // Once a character with these bytes is open, each choice shows the item listed beside it.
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
        // Name and Value both give the item, and exactly one Label relation points at the label
        // whose name is its text.
        EXPECT_EQ(iface->text(QAccessible::Name), item);
        EXPECT_EQ(iface->text(QAccessible::Value), item);
        const auto labels = iface->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels.front().first->object(), label);
        EXPECT_EQ(labels.front().first->text(QAccessible::Name), label->text());
    }
}

// The numeric field and its text tell the text as their value, and its spin
// button steps it.
TEST_F(Accessibility, TheNumericFieldGivesItsValueAndItsButtonSteps) {
    open(write(testsupport::CharacterFileBuilder().skill(2, 40)));
    form.PageControl2->setCurrentWidget(form.TabSheet5);
    // Clicking the row loads its value 40 into SpinEdit2 on the skills page.
    clickRow(form.ListView2, 2);
    QAccessibleInterface* field = QAccessible::queryAccessibleInterface(form.SpinEdit2);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(QAccessible::Value), "40");
    EXPECT_TRUE(field->state().editable);
    QAccessibleActionInterface* step =
        QAccessible::queryAccessibleInterface(form.SpinEdit2->spinButton())->actionInterface();
    ASSERT_NE(step, nullptr);
    // One step up then two down gives 39; the field's value follows, and the changed number
    // enables Button4.
    step->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(form.SpinEdit2->text(), "41");
    step->doAction(QAccessibleActionInterface::decreaseAction());
    step->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(form.SpinEdit2->text(), "39");
    EXPECT_EQ(field->text(QAccessible::Value), "39");
    EXPECT_TRUE(form.Button4->isEnabled());
    QAccessibleValueInterface* text =
        QAccessible::queryAccessibleInterface(form.SpinEdit2->lineEdit())->valueInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->currentValue().toLongLong(), 39);
    // The line edit offers the same number as a value, bounded by 255 for this row.
    EXPECT_EQ(text->maximumValue().toLongLong(), 255);
}

// Every interface under `root`, list rows and header cells included.
std::vector<QAccessibleInterface*> everyInterface(QAccessibleInterface* root) {
    std::vector<QAccessibleInterface*> found;
    std::vector<QAccessibleInterface*> open = {root};
    std::set<QAccessible::Id> seen;
    while (!open.empty()) {
        QAccessibleInterface* iface = open.back();
        open.pop_back();
        // Keyed by uniqueId rather than object, since row and header interfaces may have no object
        // of their own.
        if (!iface || !seen.insert(QAccessible::uniqueId(iface)).second)
            continue;
        found.push_back(iface);
        for (int i = 0; i < iface->childCount(); ++i) open.push_back(iface->child(i));
    }
    return found;
}

// A screen reader reads names, descriptions and values; none of them may be a
// name the program gives its components (Panel1, TabSheet4, Form1 ...).
TEST_F(Accessibility, NoPageReadsOutAComponentsInternalName) {
    open(write(testsupport::CharacterFileBuilder()));
    // Every non-empty object name under the form, the form's own included; the Panel1 check shows
    // the set was filled from the children.
    std::set<QString> internalNames = {form.objectName()};
    for (const QObject* child : form.findChildren<QObject*>()) {
        if (!child->objectName().isEmpty())
            internalNames.insert(child->objectName());
    }
    ASSERT_TRUE(internalNames.count(QStringLiteral("Panel1")));
    // All six pairs of outer and inner pages are shown in turn, since the tree holds different
    // interfaces for each.
    for (QWidget* page : {form.TabSheet1, form.TabSheet2, form.TabSheet3}) {
        form.PageControl1->setCurrentWidget(page);
        for (QWidget* inner : {form.TabSheet4, form.TabSheet5}) {
            form.PageControl2->setCurrentWidget(inner);
            for (QAccessibleInterface* iface :
                 everyInterface(QAccessible::queryAccessibleInterface(&form))) {
                for (const auto text :
                     {QAccessible::Name, QAccessible::Description, QAccessible::Value}) {
                    EXPECT_FALSE(internalNames.count(iface->text(text)))
                        << "\"" << iface->text(text).toStdString() << "\" on "
                        << (iface->object() ? describe(qobject_cast<QWidget*>(iface->object()))
                                            : std::string("a child"));
                }
            }
        }
    }
}

TEST_F(Accessibility, ThePicturesAreNamedByWhatTheyShow) {
    const std::vector<Accessible> pictures = {
        {form.Image1, "Tower at dusk", QAccessible::Graphic},
        {form.Image2, "Program icon", QAccessible::Graphic},
    };
    for (const Accessible& p : pictures) {
        SCOPED_TRACE(describe(p.control));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(p.control);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name), p.name);
        EXPECT_EQ(iface->role(), p.role) << iface->role();
    }
    // Panel1 must read as an empty name rather than its object name.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form.Panel1)->text(QAccessible::Name), "");
}

using AccessibleWrite = std::function<void(qtui::SpinEdit*)>;

// One route for writing 77, or deleting a character, named by through for the trace.
struct WriteCase {
    const char* through;
    AccessibleWrite write;
};

QAccessibleEditableTextInterface* editableTextOf(qtui::SpinEdit* field) {
    return QAccessible::queryAccessibleInterface(field->lineEdit())->editableTextInterface();
}

// Seven routes: setText and setCurrentValue on the field and on its line edit, then replace,
// insert and delete on the line edit's editable text.
const std::vector<WriteCase> kWrites = {
    {"the field's text",
     [](qtui::SpinEdit* field) {
         QAccessible::queryAccessibleInterface(field)->setText(QAccessible::Value, "77");
     }},
    {"the field's value",
     [](qtui::SpinEdit* field) {
         QAccessible::queryAccessibleInterface(field)->valueInterface()->setCurrentValue(77);
     }},
    {"the line edit's value",
     [](qtui::SpinEdit* field) {
         QAccessible::queryAccessibleInterface(field->lineEdit())
             ->valueInterface()
             ->setCurrentValue(77);
     }},
    {"the line edit's text",
     [](qtui::SpinEdit* field) {
         QAccessible::queryAccessibleInterface(field->lineEdit())
             ->setText(QAccessible::Value, "77");
     }},
    {"replacing the line edit's text",
     [](qtui::SpinEdit* field) {
         editableTextOf(field)->replaceText(0, int(field->text().size()), "77");
     }},
    {"inserting into the line edit",
     [](qtui::SpinEdit* field) { editableTextOf(field)->insertText(0, "77"); }},
    {"deleting from the line edit",
     [](qtui::SpinEdit* field) { editableTextOf(field)->deleteText(0, 1); }},
};

// A screen reader once put "77" into the disabled field, which enabled "Set".
TEST_F(Accessibility, ADisabledFieldRefusesEveryWriteOfAssistiveTechnology) {
    open(write(testsupport::CharacterFileBuilder().statPresence(0xEF).strength(5)));
    form.PageControl2->setCurrentWidget(form.TabSheet4);
    struct Disabled {
        const char* when;
        std::function<void()> reach;
        const char* text;
    };
    // The states run in order on one form: first the field as the open leaves it, reading 0, then
    // on the stat-points row, reading None.
    const std::vector<Disabled> states = {
        {"after the open", [] {}, "0"},
        {"on a \"None\" row", [&] { clickRow(form.ListView1, rows::kStatPointsRow); }, "None"},
    };
    for (const Disabled& state : states) {
        state.reach();
        // Each state must leave the field disabled before any write is tried.
        ASSERT_FALSE(form.SpinEdit1->isEnabled());
        for (const WriteCase& w : kWrites) {
            SCOPED_TRACE(std::string(state.when) + ", through " + w.through);
            // A new spy per write, so the count covers only that write.
            QSignalSpy changes(form.SpinEdit1, &qtui::SpinEdit::changed);
            w.write(form.SpinEdit1);
            EXPECT_EQ(form.SpinEdit1->text(), state.text);
            EXPECT_EQ(changes.count(), 0);
            EXPECT_FALSE(form.Button3->isEnabled());
        }
    }
    // Enabled, the same writes go through.
    clickRow(form.ListView1, rows::kStrengthRow);
    for (const WriteCase& w : kWrites) {
        SCOPED_TRACE(std::string("enabled, through ") + w.through);
        // Each write starts from 5, so every route, delete included, must change the text and emit
        // changed once.
        form.SpinEdit1->setText(QStringLiteral("5"));
        QSignalSpy changes(form.SpinEdit1, &qtui::SpinEdit::changed);
        w.write(form.SpinEdit1);
        EXPECT_NE(form.SpinEdit1->text(), "5");
        EXPECT_EQ(changes.count(), 1);
    }
    // Any accepted write enables Set.
    EXPECT_TRUE(form.Button3->isEnabled());
}

// A text put into the field and the number the value interface must read from it.
struct ValueCase {
    const char* text;
    long long value;
};

// The number as stepping reads it, within 0 to the row's bound in steps of 1.
TEST_F(Accessibility, TheNumericFieldOffersItsNumberAsAValue) {
    open(write(testsupport::CharacterFileBuilder().stamina(40)));
    form.PageControl2->setCurrentWidget(form.TabSheet4);
    clickRow(form.ListView1, rows::kStaminaRow);
    QAccessibleValueInterface* value =
        QAccessible::queryAccessibleInterface(form.SpinEdit1)->valueInterface();
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->currentValue().toLongLong(), 40);
    EXPECT_EQ(value->minimumValue().toLongLong(), 0);
    // The stamina row bounds the value from 0 to 9999 in steps of 1; the level row lowers the
    // maximum to 255, and going back restores the stamina bounds.
    EXPECT_EQ(value->maximumValue().toLongLong(), 9999);
    EXPECT_EQ(value->minimumStepSize().toLongLong(), 1);
    clickRow(form.ListView1, rows::kLevelRow);
    EXPECT_EQ(value->maximumValue().toLongLong(), 255);
    clickRow(form.ListView1, rows::kStaminaRow);

    // Reading does not clamp: a sign and leading zeros are taken, a number past 9999 is reported
    // as it is, and empty, a lone minus, 1-2 or None read as 0.
    const std::vector<ValueCase> reads = {
        {"+007", 7}, {"-3", -3},  {"123456789", 123456789}, {"", 0}, {"-", 0},
        {"1-2", 0},  {"None", 0},
    };
    for (const ValueCase& r : reads) {
        form.SpinEdit1->setText(QString::fromLatin1(r.text));
        EXPECT_EQ(value->currentValue().toLongLong(), r.value) << '"' << r.text << '"';
    }

    struct SetCase {
        QVariant to;
        const char* text;
        int changes;
    };
    // Setting clamps to 0 to 9999 and rounds 7.6 to 8; setting 42 twice emits changed only the
    // first time, and an invalid QVariant leaves the 9999 from the case before it with no signal.
    const std::vector<SetCase> sets = {
        {42, "42", 1}, {42, "42", 0},      {12345, "9999", 1},      {-5, "0", 1},
        {7.6, "8", 1}, {1e300, "9999", 1}, {QVariant(), "9999", 0},
    };
    for (const SetCase& c : sets) {
        SCOPED_TRACE(c.to.toString().toStdString());
        QSignalSpy changes(form.SpinEdit1, &qtui::SpinEdit::changed);
        value->setCurrentValue(c.to);
        EXPECT_EQ(form.SpinEdit1->text(), c.text);
        EXPECT_EQ(changes.count(), c.changes);
    }
}

}  // namespace
