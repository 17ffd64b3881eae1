// Every control of the Qt window against the table of what Form1 is to be.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidgetItem>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "form1_expected.h"
#include "form_fixture.h"
#include "qt/spin_edit.h"

namespace {

using editor::ControlKind;
using formexpect::ExpectedControl;

// The class name metaObject reports for each kind; Panel and Picture are both QLabel and a
// TabSheet is a plain QWidget. A kind not listed makes at() throw.
const std::map<ControlKind, const char*> kQtClass = {
    {ControlKind::PageControl, "QTabWidget"},
    {ControlKind::TabSheet, "QWidget"},
    {ControlKind::Button, "QPushButton"},
    {ControlKind::Label, "QLabel"},
    {ControlKind::Edit, "QLineEdit"},
    {ControlKind::ComboBox, "qtui::ChoiceBox"},
    {ControlKind::ListView, "qtui::ReportList"},
    {ControlKind::SpinEdit, "qtui::SpinEdit"},
    {ControlKind::ListBox, "QListWidget"},
    {ControlKind::GroupBox, "QGroupBox"},
    {ControlKind::Panel, "QLabel"},
    {ControlKind::Picture, "QLabel"},
    {ControlKind::Bevel, "QFrame"},
};

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// The nearest named ancestor: Qt puts a page control's pages in a stack of its own.
QString parentOf(const QWidget* control) {
    // Returns the first ancestor whose name is set and does not start with "qt_"; empty when none.
    for (const QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty() && !w->objectName().startsWith("qt_"))
            return w->objectName();
    }
    return {};
}

QString textOf(const QWidget* control) {
    if (auto* button = qobject_cast<const QPushButton*>(control))
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text();
    if (auto* box = qobject_cast<const QGroupBox*>(control))
        return box->title();
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (auto* choice = qobject_cast<const QComboBox*>(control))
        return choice->currentText();
    if (auto* spin = qobject_cast<const qtui::SpinEdit*>(control))
        return spin->text();
    // For a page, its label in the first enclosing QTabWidget. A control that is not a page there
    // gets index -1, for which tabText gives an empty string.
    for (auto* pages = control->parentWidget(); pages; pages = pages->parentWidget()) {
        if (auto* tabs = qobject_cast<const QTabWidget*>(pages))
            return tabs->tabText(tabs->indexOf(const_cast<QWidget*>(control)));
    }
    return {};
}

// Tree lists give their first column; kinds other than these three give an empty list.
QStringList itemsOf(const QWidget* control) {
    QStringList items;
    if (auto* choice = qobject_cast<const QComboBox*>(control)) {
        for (int i = 0; i < choice->count(); ++i) items.append(choice->itemText(i));
    } else if (auto* list = qobject_cast<const QTreeWidget*>(control)) {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            items.append(list->topLevelItem(i)->text(0));
    } else if (auto* lines = qobject_cast<const QListWidget*>(control)) {
        for (int i = 0; i < lines->count(); ++i) items.append(lines->item(i)->text());
    }
    return items;
}

// Used only for controls whose expected maxLength is above zero; anything not a QLineEdit is taken
// as a SpinEdit.
int maxLengthOf(const QWidget* control) {
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->maxLength();
    return qobject_cast<const qtui::SpinEdit*>(control)->maxLength();
}

class FormControls : public FormTest {
  protected:
    // Looks up by objectName; nullptr when the form has no such child.
    QWidget* find(const std::string& name) { return form.findChild<QWidget*>(qs(name)); }
};

TEST_F(FormControls, EveryControlHasItsKindParentTextPlaceStartingStateAndLimit) {
    const auto& expected = formexpect::form1();
    EXPECT_EQ(form.windowTitle(), qs(expected.caption));
    EXPECT_EQ(form.size(), QSize(expected.clientWidth, expected.clientHeight));
    for (const ExpectedControl& c : expected.controls) {
        SCOPED_TRACE(c.name);
        QWidget* control = find(c.name);
        ASSERT_NE(control, nullptr);
        EXPECT_STREQ(control->metaObject()->className(), kQtClass.at(c.kind));
        EXPECT_EQ(parentOf(control), qs(c.parent));
        // A panel's caption lies hidden behind its picture: Qt's has none to read aloud.
        const std::string shown = textOf(control).toStdString();
        if (c.kind == ControlKind::Panel) {
            EXPECT_EQ(shown, "");
        } else {
            EXPECT_TRUE(formexpect::textMatches(c.text, shown)) << shown;
        }
        // A page's geometry is set by its tab widget, so only other controls are placed.
        if (c.kind != ControlKind::TabSheet) {
            EXPECT_EQ(control->geometry(),
                      QRect(c.place.left, c.place.top, c.place.width, c.place.height));
        }
        EXPECT_EQ(control->isEnabled(), c.enabled);
        // A maxLength of 0 in the table means no limit is checked.
        if (c.maxLength > 0) {
            EXPECT_EQ(maxLengthOf(control), c.maxLength);
        }
    }
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet1);
    EXPECT_EQ(form.PageControl2->currentWidget(), form.TabSheet4);
    // No open dialog exists while nothing has been opened.
    EXPECT_EQ(form.OpenDialog1, nullptr);
}

TEST_F(FormControls, ListsHoldTheirItemsAndColumnsAndChoicesShowNone) {
    const auto& expected = formexpect::form1();
    // Brings the Info page to the front before the lists on it are read and measured.
    form.PageControl1->setCurrentWidget(form.TabSheet3);
    for (const auto& [name, items] : expected.items) {
        SCOPED_TRACE(name);
        const QStringList shown = itemsOf(find(name));
        // Asserted so the loop below never indexes past the shown items.
        ASSERT_EQ(shown.size(), static_cast<qsizetype>(items.size()));
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_TRUE(formexpect::textMatches(items[i], shown[i].toStdString())) << i;
        }
        if (auto* choice = qobject_cast<QComboBox*>(find(name))) {
            EXPECT_FALSE(choice->isEditable());
            // Index -1: nothing is chosen yet.
            EXPECT_EQ(choice->currentIndex(), -1);
        }
    }
    for (const auto& [name, columns] : expected.columns) {
        SCOPED_TRACE(name);
        auto* list = qobject_cast<QTreeWidget*>(find(name));
        ASSERT_EQ(list->columnCount(), static_cast<int>(columns.size()));
        for (int i = 0; i < list->columnCount(); ++i) {
            EXPECT_EQ(list->headerItem()->text(i), qs(columns[i].caption));
            EXPECT_EQ(list->header()->sectionSize(i), columns[i].width);
        }
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            // rowValue must test false on every row while no file is open.
            EXPECT_FALSE(qtui::rowValue(list->topLevelItem(i))) << i;
        }
    }
    for (const auto& [name, height] : expected.itemHeights) {
        SCOPED_TRACE(name);
        if (auto* choice = qobject_cast<QComboBox*>(find(name))) {
            // The popup view's height for row 0 stands for every item.
            EXPECT_EQ(choice->view()->sizeHintForRow(0), height);
        }
        if (auto* lines = qobject_cast<QListWidget*>(find(name))) {
            for (int i = 0; i < lines->count(); ++i) {
                EXPECT_EQ(lines->visualItemRect(lines->item(i)).height(), height) << i;
            }
        }
    }
}

TEST_F(FormControls, FieldsHaveTheirBoundsReadOnlyStateAndBoldness) {
    const auto& expected = formexpect::form1();
    for (const auto& [name, bound] : expected.maxValues) {
        EXPECT_EQ(qobject_cast<qtui::SpinEdit*>(find(name))->maxValue(), bound) << name;
    }
    for (const ExpectedControl& c : expected.controls) {
        if (c.kind == ControlKind::Label) {
            // A label must be bold exactly when its name is in the bold list.
            const bool bold = std::count(expected.bold.begin(), expected.bold.end(), c.name) > 0;
            EXPECT_EQ(find(c.name)->font().bold(), bold) << c.name;
        }
    }
    for (const std::string& name : expected.readOnly) {
        EXPECT_TRUE(qobject_cast<QLineEdit*>(find(name))->isReadOnly()) << name;
    }
    const auto& strings = form.behaviour().StrHolder1.strings();
    // The holder's 155 strings are checked by count and at two places, 154 being the last.
    ASSERT_EQ(strings.size(), 155);
    EXPECT_EQ(strings.at(93), "[PALADIN]");
    EXPECT_EQ(strings.at(154), "Battle Command");
}

// The width a caption may take inside its control.
int roomFor(const QWidget* control) {
    // A button gives 8 pixels less than its width, e.g. 67 for a 75-wide button; labels use their
    // full width.
    return qobject_cast<const QPushButton*>(control) ? control->width() - 8 : control->width();
}

TEST_F(FormControls, EveryLabelAndButtonCaptionFitsItsControl) {
    for (const ExpectedControl& c : formexpect::form1().controls) {
        if (c.kind != ControlKind::Label && c.kind != ControlKind::Button)
            continue;
        QWidget* control = find(c.name);
        const QFontMetrics metrics(control->font());
        // Captions split at '\n'. Each line must fit the width, and the lines together must fit
        // the height, e.g. two lines at spacing 16 need 32.
        const QStringList lines = textOf(control).split('\n');
        for (const QString& line : lines) {
            EXPECT_LE(metrics.horizontalAdvance(line), roomFor(control)) << c.name;
        }
        EXPECT_LE(lines.size() * metrics.lineSpacing(), control->height()) << c.name;
    }
}

TEST_F(FormControls, OurOwnLinesAndThePicturesAreThere) {
    EXPECT_TRUE(form.ListBox1->item(1)->text().contains("Copyright"));
    EXPECT_TRUE(form.ListBox1->item(12)->text().contains("\"Reporting problems\""));
    EXPECT_EQ(form.Image2->pixmap().size(), QSize(32, 32));
    EXPECT_EQ(form.Image1->pixmap().size(), QSize(120, 100));
    EXPECT_EQ(form.Image1->alignment(), Qt::AlignLeft | Qt::AlignTop);
}

}  // namespace
