#include <gtest/gtest.h>

#include <QComboBox>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <vector>

#include "form_fixture.h"
#include "qt/report_list.h"

namespace {

class ChoiceTest : public FormTest {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        form.PageControl1->setCurrentWidget(form.TabSheet2);
        for (QComboBox* choice : {form.ComboBox2, form.ComboBox3, form.ComboBox4})
            choice->setEnabled(true);
    }

    QStringList skillCaptions() const {
        QStringList captions;
        for (int i = 0; i < form.ListView2->topLevelItemCount(); ++i)
            captions.append(form.ListView2->topLevelItem(i)->text(0));
        return captions;
    }
};

struct ClassCase {
    int index;
    const char* firstSkill;
    const char* lastSkill;
};

TEST_F(ChoiceTest, PickingAClassShowsItsThirtySkillNamesAndEnablesSaveAll) {
    const std::vector<ClassCase> cases = {
        {0, "Magic Arrow", "Lightning Fury"}, {1, "Fire Bolt", "Cold Mastery"},
        {2, "Amplify Damage", "Revive"},      {3, "Sacrifice", "Salvation"},
        {4, "Bash", "Battle Command"},
    };
    QSet<QString> seenNames;
    for (const auto& c : cases) {
        form.Update1->setEnabled(false);
        pick(form.ComboBox2, c.index);
        const QStringList captions = skillCaptions();
        ASSERT_EQ(captions.size(), 30);
        EXPECT_EQ(captions.front(), c.firstSkill);
        EXPECT_EQ(captions.back(), c.lastSkill);
        for (const QString& caption : captions) {
            EXPECT_FALSE(caption.isEmpty() || caption.startsWith('[')) << caption.toStdString();
            seenNames.insert(caption);
        }
        EXPECT_TRUE(form.Update1->isEnabled()) << c.firstSkill;
    }
    EXPECT_EQ(seenNames.size(), 150);
}

TEST_F(ChoiceTest, OtherChoicesWithNoClassChosenOnlyEnableSaveAll) {
    for (QComboBox* choice : {form.ComboBox3, form.ComboBox4}) {
        form.Update1->setEnabled(false);
        pick(choice, 1);
        EXPECT_TRUE(form.Update1->isEnabled()) << choice->objectName().toStdString();
        EXPECT_EQ(skillCaptions(), QStringList(30, QString()));
    }
}

TEST_F(ChoiceTest, OtherChoicesRefillTheNamesOfTheClassTheProgramSelected) {
    form.ComboBox2->setCurrentIndex(3);
    EXPECT_FALSE(form.Update1->isEnabled()) << "a selection by the program is no pick";
    EXPECT_EQ(skillCaptions(), QStringList(30, QString()));

    pick(form.ComboBox3, 2);
    EXPECT_EQ(skillCaptions().front(), "Sacrifice");
    EXPECT_TRUE(form.Update1->isEnabled());

    form.Update1->setEnabled(false);
    pick(form.ComboBox4, 0);
    EXPECT_EQ(skillCaptions().back(), "Salvation");
    EXPECT_TRUE(form.Update1->isEnabled());
}

TEST_F(ChoiceTest, RepickingTheShownClassCountsAsAPickAndKeepsSkillValues) {
    for (int i = 0; i < 30; ++i)
        qtui::setRowValue(form.ListView2->topLevelItem(i), QString::number(i));
    pick(form.ComboBox2, 1);
    form.Update1->setEnabled(false);
    pick(form.ComboBox2, 1);
    EXPECT_TRUE(form.Update1->isEnabled());
    pick(form.ComboBox2, 4);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(qtui::rowValue(form.ListView2->topLevelItem(i)), QString::number(i));
}

}  // namespace
