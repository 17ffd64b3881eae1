/*
 * Tests the report lists as Form1 builds them. It checks their fixed headers, column widths and
 * read-only single-row selection, and that a row with no value differs from a row whose value is
 * empty. It checks the order of the currentRowChanged and listClicked signals under mouse clicks
 * and arrow keys, and that the selection is drawn in the highlight colour only while the list has
 * the focus. Every test works on the `form` of the FormTest fixture.
 */
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "form_fixture.h"
#include "qt/report_list.h"

namespace {

// Collects column 0 of every top-level row, in row order, so a whole list of captions can be
// compared in one assertion.
QStringList captionsOf(const QTreeWidget* list) {
    QStringList captions;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        captions.append(list->topLevelItem(i)->text(0));
    return captions;
}

TEST_F(FormTest, ReportListsHaveTheirColumnsAndRowsWithoutValues) {
    const QStringList attributes = {
        "Level", "Experience", "Strength", "Energy", "Dexterity",   "Vitality",    "Life",
        "Mana",  "Stamina",    "Gold",     "Stash",  "Stat Points", "Skill Points"};
    EXPECT_EQ(captionsOf(form.ListView1), attributes);
    // The skill list starts with 30 rows whose captions are all empty.
    EXPECT_EQ(captionsOf(form.ListView2), QStringList(30, QString()));

    struct Columns {
        qtui::ReportList* list;
        const char* caption;
        int captionWidth;
        int valueWidth;
    };
    // Widths are the expected pixel sizes of the caption and value header sections of each list.
    for (const auto& c : {Columns{form.ListView1, "Attributes:", 75, 76},
                          Columns{form.ListView2, "Skills:", 100, 51}}) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.list->headerItem()->text(0), c.caption);
        EXPECT_EQ(c.list->headerItem()->text(1), "Points:");
        EXPECT_EQ(c.list->columnCount(), 2);
        EXPECT_EQ(c.list->header()->sectionSize(0), c.captionWidth);
        EXPECT_EQ(c.list->header()->sectionSize(1), c.valueWidth);
        EXPECT_FALSE(c.list->header()->sectionsClickable());
        EXPECT_FALSE(c.list->rootIsDecorated());
        EXPECT_EQ(c.list->selectionMode(), QAbstractItemView::SingleSelection);
        EXPECT_EQ(c.list->selectionBehavior(), QAbstractItemView::SelectRows);
        EXPECT_EQ(c.list->editTriggers(), QAbstractItemView::NoEditTriggers);
        for (int i = 0; i < c.list->topLevelItemCount(); ++i) {
            EXPECT_FALSE(c.list->topLevelItem(i)->flags().testFlag(Qt::ItemIsEditable));
            // At start no row of either list holds a value; the row index is streamed so a failure
            // names the row.
            EXPECT_EQ(qtui::rowValue(c.list->topLevelItem(i)), std::nullopt) << i;
        }
    }
}

// An empty QString set as a value must read back as a value, not as nullopt; only setting nullopt
// takes the value away again, and a set value also shows as the text of column 1.
TEST_F(FormTest, RowWithoutValueDiffersFromRowWithEmptyValue) {
    QTreeWidgetItem* row = form.ListView1->topLevelItem(3);
    qtui::setRowValue(row, QString());
    EXPECT_EQ(qtui::rowValue(row), QString());
    qtui::setRowValue(row, QStringLiteral("None"));
    EXPECT_EQ(qtui::rowValue(row), QStringLiteral("None"));
    EXPECT_EQ(row->text(1), "None");
    qtui::setRowValue(row, std::nullopt);
    EXPECT_EQ(qtui::rowValue(row), std::nullopt);
}

class ReportListEventsTest : public FormTest {
  protected:
    // Shows TabSheet2 so ListView1 is on the visible page, then records each signal as a string so
    // a test can compare the whole sequence.
    void SetUp() override {
        FormTest::SetUp();
        form.PageControl1->setCurrentWidget(form.TabSheet2);
        list = form.ListView1;
        QObject::connect(list, &qtui::ReportList::currentRowChanged, [this](QTreeWidgetItem* r) {
            events.push_back("change " + std::to_string(list->indexOfTopLevelItem(r)));
        });
        QObject::connect(list, &qtui::ReportList::listClicked,
                         [this] { events.push_back("click"); });
    }

    qtui::ReportList* list = nullptr;
    std::vector<std::string> events;
};

// Traced: the first click on row 2 gives "change 2" then "click"; the second click on the same row
// gives only "click"; Down moves to row 3 and reports only the change; the click on row 0 gives
// "change 0" then "click".
TEST_F(ReportListEventsTest, ClickReportsTheChangeFirstAndAlsoOnTheCurrentRow) {
    clickRow(list, 2);
    clickRow(list, 2);
    QTest::keyClick(list, Qt::Key_Down);
    clickRow(list, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"change 2", "click", "click", "change 3",
                                                "change 0", "click"}));
    EXPECT_EQ(list->selectedItems(), QList<QTreeWidgetItem*>{list->topLevelItem(0)});
}

// A right click on a row and a left click on the header must add no "click"; the header itself
// emits no sectionClicked because its sections are not clickable.
TEST_F(ReportListEventsTest, RightClicksAndHeaderClicksAreNoClicks) {
    QTreeWidgetItem* row = list->topLevelItem(1);
    QTest::mouseClick(list->viewport(), Qt::RightButton, {}, list->visualItemRect(row).center());
    QSignalSpy headerClicks(list->header(), &QHeaderView::sectionClicked);
    QTest::mouseClick(list->header()->viewport(), Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_EQ(headerClicks.count(), 0);
    EXPECT_TRUE(std::find(events.begin(), events.end(), "click") == events.end());
}

// Counts the pixels of a grab of the widget that equal the colour exactly.
int pixelsOf(QWidget* widget, const QColor& colour) {
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) count += image.pixelColor(x, y) == colour;
    }
    return count;
}

// More than 100 pixels in the active highlight colour while focused, none once Button2 takes the
// focus, yet the row stays selected.
TEST_F(ReportListEventsTest, SelectionIsHighlightedOnlyWhileTheListHasTheFocus) {
    clickRow(list, 1);
    ASSERT_TRUE(list->hasFocus());
    const QColor focusedHighlight = list->palette().color(QPalette::Active, QPalette::Highlight);
    EXPECT_GT(pixelsOf(list->viewport(), focusedHighlight), 100);

    form.Button2->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(pixelsOf(list->viewport(), focusedHighlight), 0);
    EXPECT_EQ(list->selectedItems().size(), 1);
}

}  // namespace
