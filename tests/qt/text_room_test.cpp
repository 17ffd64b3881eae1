// Every text of Form1 and of the "Backups" dialog has the room its control gives
// it, at whatever text size the desktop asks for: run by text_room.sh under a
// platform theme's font or the X resources' DPI, with the scale the window is to
// reach in DUSKMARROW_EXPECTED_SCALE; pictures of the pages and the dialog go to
// DUSKMARROW_SHOTS when set.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "charfile/backup.h"
#include "charfile/restore.h"
#include "qt/backups_dialog.h"
#include "qt/spin_edit.h"
#include "rows/choices.h"
#include "saved_history.h"
#include "session_fixture.h"

namespace {

struct Room {
    std::string where;  // control and text
    QSize needed;
    QSize given;
};

QString nameOf(const QWidget* control) {
    for (const QWidget* w = control; w; w = w->parentWidget()) {
        if (!w->objectName().isEmpty())
            return w->objectName();
    }
    return QString::fromLatin1(control->metaObject()->className());
}

std::string describe(const QWidget* control, const QString& text) {
    return (nameOf(control) + QStringLiteral(" \"") + text + QStringLiteral("\"")).toStdString();
}

class TextRoomTest : public SessionTest {
  protected:
    void SetUp() override {
        SessionTest::SetUp();
        // The longest name and numbers a row shows, in every class's skill names.
        open(write(testsupport::CharacterFileBuilder()
                       .name("WWWWWWWWWWWWWWW")
                       .strength(-1999999999)
                       .experience(1999999999)
                       .gold(-1999999999)
                       .skill(0, 255)));
    }

    void note(const QWidget* control, const QString& text, QSize needed, QSize given) {
        rooms.push_back({describe(control, text), needed, given});
    }

    // The text's ink, line by line: the last line needs no space below it.
    void noteText(const QWidget* control, const QFont& font, const QString& text, QSize given) {
        const QFontMetrics metrics(font);
        const QStringList lines = text.split(u'\n');
        int width = 0;
        for (const QString& line : lines) width = std::max(width, metrics.horizontalAdvance(line));
        const int height = metrics.height() + int(lines.size() - 1) * metrics.lineSpacing();
        note(control, text, QSize(width, height), given);
    }

    void measureLabels(QWidget* page) {
        for (const QLabel* label : page->findChildren<QLabel*>()) {
            if (!label->text().isEmpty())
                noteText(label, label->font(), label->text(), label->contentsRect().size());
        }
    }

    void measureButtons(QWidget* page) {
        for (QPushButton* button : page->findChildren<QPushButton*>()) {
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = button->text();
            const QRect inside =
                button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
            noteText(button, button->font(), button->text(), inside.size());
        }
        for (QGroupBox* box : page->findChildren<QGroupBox*>()) {
            QStyleOptionGroupBox option;
            option.initFrom(box);
            option.text = box->title();
            option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect label = box->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                             QStyle::SC_GroupBoxLabel, box);
            // The title's room ends where the box does.
            noteText(box, box->font(), box->title(),
                     QSize(box->width() - label.left(), label.height()));
        }
    }

    void measureTabs(QTabWidget* pages) {
        QTabBar* tabs = pages->tabBar();
        const int padding = tabs->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, tabs);
        for (int i = 0; i < tabs->count(); ++i) {
            const QRect tab = tabs->tabRect(i);
            // A tab beyond the bar's end is cut, or scrolled out of sight.
            const int shown = std::min(tab.right(), tabs->width() - 1) - tab.left() + 1;
            noteText(tabs, tabs->font(), tabs->tabText(i), QSize(shown - padding, tab.height()));
        }
    }

    void measureChoice(QComboBox* choice) {
        QStyleOptionComboBox option;
        option.initFrom(choice);
        option.editable = false;
        option.frame = choice->hasFrame();
        option.subControls = QStyle::SC_All;
        const QRect field = choice->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                            QStyle::SC_ComboBoxEditField, choice);
        const QAbstractItemView* items = choice->view();
        for (int i = 0; i < choice->count(); ++i) {
            noteText(choice, choice->font(), choice->itemText(i), field.size());
            const QModelIndex index = choice->model()->index(i, 0);
            const int rowHeight = items->sizeHintForIndex(index).height();
            // The open list is at least as wide as the closed one.
            noteText(items, items->font(), choice->itemText(i),
                     QSize(choice->width() - 4, rowHeight));
        }
    }

    // Each cell leaves a margin of the style's focus frame on either side; Form1's
    // lists draw a grid line below each row.
    void measureList(const QTreeWidget* list, bool gridLines = true) {
        const int margin =
            2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
        const QHeaderView* header = list->header();
        const int headerMargin =
            2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int column = 0; column < list->columnCount(); ++column) {
            const QString title = list->headerItem()->text(column);
            noteText(header, header->font(), title,
                     QSize(header->sectionSize(column) - headerMargin, header->height()));
        }
        // A row's text needs the font's whole height, descenders included and
        // not rounded down, and the row's grid line below it.
        const int textHeight =
            int(std::ceil(QFontMetricsF(list->font()).height())) + (gridLines ? 1 : 0);
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QTreeWidgetItem* item = list->topLevelItem(row);
            const int height = list->visualItemRect(item).height();
            for (int column = 0; column < list->columnCount(); ++column) {
                const QFontMetrics metrics(list->font());
                note(list, item->text(column),
                     QSize(metrics.horizontalAdvance(item->text(column)), textHeight),
                     QSize(header->sectionSize(column) - margin, height));
            }
        }
        // As many rows in sight as at the laid-out size, three and more than half
        // of a fourth: the list was not cut short.
        const int rowHeight = list->visualItemRect(list->topLevelItem(0)).height();
        note(list, QStringLiteral("rows in sight"), QSize(0, 3 * rowHeight + rowHeight / 2 + 1),
             QSize(0, list->viewport()->height()));
    }

    void measureInfo(const QListWidget* lines) {
        const int margin =
            2 * (lines->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lines) + 1);
        for (int i = 0; i < lines->count(); ++i) {
            const QListWidgetItem* line = lines->item(i);
            noteText(
                lines, lines->font(), line->text(),
                QSize(lines->viewport()->width() - margin, lines->visualItemRect(line).height()));
        }
    }

    void measureField(qtui::SpinEdit* field) {
        QLineEdit* edit = field->lineEdit();
        // The line edit keeps 2 pixels beside its text.
        const QRect inside = edit->contentsRect().marginsRemoved(edit->textMargins());
        noteText(field, edit->font(), QStringLiteral("9").repeated(field->maxLength()),
                 QSize(inside.width() - 4, inside.height()));
    }

    // Every control lies inside the page or window that holds it.
    void measureInside(QWidget* parent) {
        for (QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isWindow() || !child->isVisible())
                continue;
            const QRect shown = child->geometry().intersected(parent->rect());
            note(child, QStringLiteral("in ") + nameOf(parent), child->size(), shown.size());
        }
    }

    void showPage(QTabWidget* pages, QWidget* page) {
        pages->setCurrentWidget(page);
        QTest::qWait(20);
    }

    // The caption in a title bar as the style lays one out for the window's width.
    void measureCaption(QWidget* window) {
        QStyleOptionTitleBar option;
        option.initFrom(window);
        option.text = window->windowTitle();
        option.titleBarFlags = window->windowFlags();
        option.subControls = QStyle::SC_All;
        QStyle* style = window->style();
        option.rect = QRect(0, 0, window->width(),
                            style->pixelMetric(QStyle::PM_TitleBarHeight, &option, window));
        const QRect label =
            style->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, window);
        noteText(window, QApplication::font("QMdiSubWindowTitleBar"), option.text, label.size());
    }

    void shoot(const char* name, QWidget* window = nullptr) {
        const QString folder = qEnvironmentVariable("DUSKMARROW_SHOTS");
        if (!folder.isEmpty())
            (window ? window : &form)
                ->grab()
                .save(QDir(folder).filePath(QString::fromLatin1(name)), "PNG");
    }

    // The dialog as the context menu's "Backups..." opens it.
    qtui::BackupsDialog* openBackups() {
        form.findChild<QAction*>(QStringLiteral("Backups1"))->trigger();
        qtui::BackupsDialog* shown = nullptr;
        const bool opened = QTest::qWaitFor([&] {
            for (auto* dialog : form.findChildren<qtui::BackupsDialog*>()) {
                if (dialog->isVisible())
                    shown = dialog;
            }
            return shown != nullptr;
        });
        return opened && QTest::qWaitForWindowExposed(shown) ? shown : nullptr;
    }

    void closeBackups(qtui::BackupsDialog* dialog) {
        QPointer<qtui::BackupsDialog> closing(dialog);
        QTest::mouseClick(dialog->CloseButton, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return closing.isNull(); }));
    }

    void expectEveryTextHasRoom() {
        for (const Room& room : rooms) {
            EXPECT_LE(room.needed.width(), room.given.width())
                << room.where << " is cut on the right";
            EXPECT_LE(room.needed.height(), room.given.height())
                << room.where << " is cut at the bottom";
        }
    }

    std::vector<Room> rooms;
};

TEST_F(TextRoomTest, EveryTextHasTheRoomOfItsControlOnEveryPage) {
    showPage(form.PageControl1, form.TabSheet1);
    shoot("general.png");
    measureTabs(form.PageControl1);
    measureLabels(form.TabSheet1);
    measureButtons(&form);
    measureInside(&form);
    measureInside(form.TabSheet1);

    showPage(form.PageControl1, form.TabSheet2);
    showPage(form.PageControl2, form.TabSheet4);
    shoot("settings-charakter.png");
    measureLabels(form.TabSheet2);
    measureTabs(form.PageControl2);
    for (QComboBox* choice : {form.ComboBox2, form.ComboBox3, form.ComboBox4})
        measureChoice(choice);
    measureList(form.ListView1);
    measureField(form.SpinEdit1);
    measureInside(form.TabSheet2);
    measureInside(form.TabSheet4);

    showPage(form.PageControl2, form.TabSheet5);
    shoot("settings-skills.png");
    // Every class's skill names, as a pick of the class shows them.
    for (int item = 0; item < form.ComboBox2->count(); ++item) {
        pick(form.ComboBox2, item);
        measureList(form.ListView2);
    }
    measureField(form.SpinEdit2);
    measureInside(form.TabSheet5);

    showPage(form.PageControl1, form.TabSheet3);
    shoot("info.png");
    measureInfo(form.ListBox1);
    measureInside(form.TabSheet3);

    expectEveryTextHasRoom();
}

// A history of three saves, the middle backup damaged since: the headers, the
// times, the damaged mark and the longest change of the three; then, the file
// gone, the text of a backup that puts back all of it; then a file without
// backups, whose text stands in the list's place.
TEST_F(TextRoomTest, EveryTextOfTheBackupsDialogHasTheRoomOfItsControl) {
    const std::string path = testsupport::writeThreeSaves(dir.file("history.chr"));
    const auto backups = charfile::ListBackups(path);
    ASSERT_EQ(backups.size(), 3u);
    std::filesystem::resize_file(
        std::filesystem::path(charfile::backupFolderFor(path)) / backups[1].name, 100);
    open(path);
    ASSERT_EQ(shown, QStringList());
    qtui::BackupsDialog* dialog = openBackups();
    ASSERT_NE(dialog, nullptr);
    clickRow(dialog->BackupList, 0);
    shoot("backups.png", dialog);
    ASSERT_EQ(dialog->BackupList->topLevelItemCount(), 3);
    EXPECT_EQ(dialog->BackupList->topLevelItem(1)->text(2),
              QStringLiteral("damaged: not restored"));
    measureCaption(dialog);
    measureList(dialog->BackupList, false);
    // The columns side by side in sight, also once 20 backups need the scroll bar.
    const QTreeWidget* list = dialog->BackupList;
    const int scrollBar =
        list->verticalScrollBar()->isVisible()
            ? 0
            : list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    note(list, QStringLiteral("columns in sight"), QSize(list->header()->length(), 0),
         QSize(list->viewport()->width() - scrollBar, 0));
    measureButtons(dialog);
    measureInside(dialog);
    // The dialog grew with the text as the main window does.
    const double expected = qEnvironmentVariable("DUSKMARROW_EXPECTED_SCALE", "1").toDouble();
    EXPECT_NEAR(dialog->width() * dialog->devicePixelRatioF(), 540 * expected, 1.0);
    EXPECT_NEAR(dialog->height() * dialog->devicePixelRatioF(), 250 * expected, 1.0);
    closeBackups(dialog);

    std::filesystem::remove(path);
    dialog = openBackups();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->BackupList->topLevelItem(0)->text(1),
              QStringLiteral("all of it: the file cannot be read as a character now"));
    measureList(dialog->BackupList, false);
    closeBackups(dialog);

    open(write(testsupport::CharacterFileBuilder(), "unsaved.chr"));
    dialog = openBackups();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->EmptyLabel->isVisible());
    measureLabels(dialog);
    measureInside(dialog);
    closeBackups(dialog);

    expectEveryTextHasRoom();
}

// The window grew with the text, by the factor the desktop asks for, as under
// the toolkit's own scale factor (which the X resources' DPI becomes).
TEST_F(TextRoomTest, TheWindowGrowsWithTheTextItShows) {
    const double expected = qEnvironmentVariable("DUSKMARROW_EXPECTED_SCALE", "1").toDouble();
    const double devicePixels = form.devicePixelRatioF();
    EXPECT_NEAR(form.width() * devicePixels, 371 * expected, 1.0);
    EXPECT_NEAR(form.height() * devicePixels, 252 * expected, 1.0);
    EXPECT_NEAR(form.Image1->pixmap().width() * devicePixels, 120 * expected, 1.0);
}

}  // namespace
