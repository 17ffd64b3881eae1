#include <gtest/gtest.h>

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <optional>
#include <vector>

#include "editor/info_texts.h"
#include "form_fixture.h"
#include "qt/spin_edit.h"
#include "rows/edited_rows.h"

namespace {

struct Control {
    const char* name;
    const char* kind;
    const char* text;
    std::optional<QRect> place;  // none for tab sheets: their page control places them
    bool enabled;
    const char* page;  // the nearest tab sheet holding it, or "Form1"
};

const std::vector<Control> kControls = {
    {"PageControl1", "QTabWidget", "", QRect(9, 8, 352, 208), true, "Form1"},
    {"TabSheet1", "QWidget", "General", std::nullopt, true, "Form1"},
    {"TabSheet2", "QWidget", "Settings", std::nullopt, true, "Form1"},
    {"TabSheet3", "QWidget", "Info", std::nullopt, true, "Form1"},
    {"Button2", "QPushButton", "Close", QRect(10, 223, 75, 23), true, "Form1"},
    {"Update1", "QPushButton", "Save All", QRect(88, 223, 75, 23), false, "Form1"},
    {"Panel1", "QLabel", "", QRect(10, 11, 123, 103), true, "TabSheet1"},
    {"Image1", "QLabel", "", QRect(1, 1, 121, 101), true, "TabSheet1"},
    {"Label1", "QLabel", "Duskmarrow - Savegame\n           Editor", QRect(177, 31, 120, 26), true,
     "TabSheet1"},
    {"Label2", "QLabel", editor::kCreditText, QRect(184, 69, 108, 13), true, "TabSheet1"},
    {"Bevel1", "QFrame", "", QRect(5, 136, 332, 2), true, "TabSheet1"},
    {"GroupBox1", "QGroupBox", "Savegame:", QRect(10, 7, 133, 53), true, "TabSheet2"},
    {"Button1", "QPushButton", "Open...", QRect(10, 20, 75, 23), true, "TabSheet2"},
    {"Label5", "QLabel", "Name:", QRect(10, 71, 31, 13), true, "TabSheet2"},
    {"Edit2", "QLineEdit", "", QRect(56, 68, 88, 21), true, "TabSheet2"},
    {"Label6", "QLabel", "Class:", QRect(10, 100, 28, 13), true, "TabSheet2"},
    {"ComboBox2", "qtui::ChoiceBox", "", QRect(56, 96, 88, 21), false, "TabSheet2"},
    {"Label7", "QLabel", "Difficult:", QRect(10, 128, 38, 13), true, "TabSheet2"},
    {"ComboBox3", "qtui::ChoiceBox", "", QRect(56, 124, 88, 21), false, "TabSheet2"},
    {"Label3", "QLabel", "Profi:", QRect(10, 158, 24, 13), true, "TabSheet2"},
    {"ComboBox4", "qtui::ChoiceBox", "", QRect(56, 152, 88, 21), false, "TabSheet2"},
    {"PageControl2", "QTabWidget", "", QRect(152, 7, 185, 166), true, "TabSheet2"},
    {"TabSheet4", "QWidget", "Charakter", std::nullopt, true, "TabSheet2"},
    {"TabSheet5", "QWidget", "Skills", std::nullopt, true, "TabSheet2"},
    {"ListView1", "qtui::ReportList", "", QRect(6, 6, 165, 95), true, "TabSheet4"},
    {"SpinEdit1", "qtui::SpinEdit", "0", QRect(5, 110, 90, 21), false, "TabSheet4"},
    {"Button3", "QPushButton", "Set", QRect(98, 108, 75, 23), false, "TabSheet4"},
    {"ListView2", "qtui::ReportList", "", QRect(6, 6, 165, 95), true, "TabSheet5"},
    {"SpinEdit2", "qtui::SpinEdit", "0", QRect(5, 110, 90, 21), false, "TabSheet5"},
    {"Button4", "QPushButton", "Set", QRect(98, 108, 75, 23), false, "TabSheet5"},
    {"ListBox1", "QListWidget", "", QRect(10, 11, 271, 116), true, "TabSheet3"},
    {"Image2", "QLabel", "", QRect(296, 12, 32, 32), true, "TabSheet3"},
};

QString pageOf(const QWidget* control) {
    for (const QWidget* w = control->parentWidget(); w; w = w->parentWidget()) {
        if (w->objectName().startsWith("TabSheet") || w->objectName() == "Form1")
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
    for (auto* pages = control->parentWidget(); pages; pages = pages->parentWidget()) {
        if (auto* tabs = qobject_cast<const QTabWidget*>(pages))
            return tabs->tabText(tabs->indexOf(const_cast<QWidget*>(control)));
    }
    return {};
}

// The width a caption may take inside its control.
int roomFor(const QWidget* control) {
    return qobject_cast<const QPushButton*>(control) ? control->width() - 8 : control->width();
}

TEST_F(FormTest, ControlsHaveTheirKindTextPlaceStateAndPage) {
    for (const auto& c : kControls) {
        SCOPED_TRACE(c.name);
        auto* control = form.findChild<QWidget*>(QString::fromLatin1(c.name));
        ASSERT_NE(control, nullptr);
        EXPECT_STREQ(control->metaObject()->className(), c.kind);
        EXPECT_EQ(textOf(control), QString::fromUtf8(c.text));
        if (c.place) {
            EXPECT_EQ(control->geometry(), *c.place);
        }
        EXPECT_EQ(control->isEnabled(), c.enabled);
        EXPECT_EQ(pageOf(control), c.page);
    }
    EXPECT_EQ(form.PageControl1->currentWidget(), form.TabSheet1);
    EXPECT_EQ(form.PageControl2->currentWidget(), form.TabSheet4);
    EXPECT_EQ(form.OpenDialog1, nullptr);
}

TEST_F(FormTest, EveryLabelAndButtonCaptionFitsItsControl) {
    for (const auto& c : kControls) {
        auto* control = form.findChild<QWidget*>(QString::fromLatin1(c.name));
        if (!qobject_cast<QLabel*>(control) && !qobject_cast<QPushButton*>(control))
            continue;
        const QFontMetrics metrics(control->font());
        const QStringList lines = textOf(control).split('\n');
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), roomFor(control)) << c.name;
        EXPECT_LE(lines.size() * metrics.lineSpacing(), control->height()) << c.name;
    }
}

TEST_F(FormTest, ControlSettings) {
    EXPECT_TRUE(form.Label1->font().bold());
    EXPECT_TRUE(form.Edit2->isReadOnly());
    EXPECT_EQ(form.Edit2->maxLength(), 15);
    const std::vector<std::pair<QComboBox*, QStringList>> choices = {
        {form.ComboBox2, {"Amazon", "Sorceress", "Necromancer", "Paladin", "Barbarian"}},
        {form.ComboBox3, {"Normal", "Nightmare", "Hell"}},
        {form.ComboBox4, {"No", "Yes"}},
    };
    for (const auto& [choice, items] : choices) {
        QStringList shown;
        for (int i = 0; i < choice->count(); ++i) shown.append(choice->itemText(i));
        EXPECT_EQ(shown, items);
        EXPECT_FALSE(choice->isEditable());
        EXPECT_EQ(choice->currentIndex(), -1);
        EXPECT_EQ(choice->view()->sizeHintForRow(0), 13);
    }
    EXPECT_EQ(form.SpinEdit1->maxLength(), 9);
    EXPECT_EQ(form.SpinEdit1->maxValue(), 999999999);
    EXPECT_EQ(form.SpinEdit2->maxLength(), 3);
    EXPECT_EQ(form.SpinEdit2->maxValue(), 255);
    const auto& strings = form.behaviour().StrHolder1.strings();
    ASSERT_EQ(strings.size(), 155);
    EXPECT_EQ(strings.at(93), "[PALADIN]");
    EXPECT_EQ(strings.at(154), "Battle Command");
}

TEST_F(FormTest, InfoPageShowsTheNoticeLinesAndTheIcon) {
    const QStringList expected = {
        "Duskmarrow - Savegame Editor v1.5(beta)",
        "",  // our copyright line, checked below
        "",
        "The Authors of this program is by no means ",
        "responsible for any loss of data incurred by ",
        "the use of this product or any infringement of",
        "copyright or licensing laws that using this ",
        "product may break.",
        "",
        "Send me mail for any bugs you find or",
        "for suggestions in how it can be improved.",
        "",
        "",  // our contact line
    };
    form.PageControl1->setCurrentWidget(form.TabSheet3);
    ASSERT_EQ(form.ListBox1->count(), expected.size());
    for (int i = 0; i < form.ListBox1->count(); ++i) {
        const QString line = form.ListBox1->item(i)->text();
        if (i == 1 || i == 12)
            EXPECT_FALSE(line.isEmpty());
        else
            EXPECT_EQ(line, expected[i]) << i;
        EXPECT_EQ(form.ListBox1->visualItemRect(form.ListBox1->item(i)).height(), 13);
    }
    EXPECT_TRUE(form.ListBox1->item(1)->text().contains("Copyright"));
    EXPECT_TRUE(form.ListBox1->item(12)->text().contains("\"Reporting problems\""));
    EXPECT_EQ(form.Image2->pixmap().size(), QSize(32, 32));
    EXPECT_EQ(form.Image1->pixmap().size(), QSize(120, 100));
    EXPECT_EQ(form.Image1->alignment(), Qt::AlignLeft | Qt::AlignTop);
}

}  // namespace
