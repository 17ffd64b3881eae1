// What a pick in one of the three drop-down lists does to the skill rows and
// to "Save All".
#include <set>
#include <string>
#include <vector>

#include "behaviour_table.h"

namespace tables {
namespace {

// One class entry: its position in ComboBox2 and the captions expected on the first and the
// thirtieth skill row.
struct ClassCase {
    int index;
    const char* firstSkill;
    const char* lastSkill;
};

TEST_F(BehaviourTable, PickingAClassShowsItsThirtySkillNamesAndEnablesSaveAll) {
    const std::vector<ClassCase> cases = {
        {0, "Magic Arrow", "Lightning Fury"}, {1, "Fire Bolt", "Cold Mastery"},
        {2, "Amplify Damage", "Revive"},      {3, "Sacrifice", "Salvation"},
        {4, "Bash", "Battle Command"},
    };
    // Gathers every caption of all five classes: 5 × 30 rows give 150 only if no name repeats
    // within a class or across classes.
    std::set<std::string> seenNames;
    for (const auto& c : cases) {
        // Each class is picked in a window opened anew from a file whose class byte is 7, which
        // opens with no class selected, so Save All starts disabled every time.
        open(CharacterFileBuilder().classByte(7));
        ASSERT_FALSE(window->enabled(Control::Update1));
        window->pick(Control::ComboBox2, c.index);
        EXPECT_EQ(window->caption(List::ListView2, 0), c.firstSkill);
        EXPECT_EQ(window->caption(List::ListView2, 29), c.lastSkill);
        for (int row = 0; row < 30; ++row) {
            const std::string caption = window->caption(List::ListView2, row);
            // Each of the 30 rows must carry a name that is neither empty nor starts with '['.
            EXPECT_FALSE(caption.empty() || caption.starts_with('[')) << caption;
            seenNames.insert(caption);
        }
        EXPECT_TRUE(window->enabled(Control::Update1)) << c.firstSkill;
    }
    EXPECT_EQ(seenNames.size(), 150u);
    EXPECT_EQ(errorTexts(), std::vector<std::string>{});
}

TEST_F(BehaviourTable, PickingTheShownClassOrAnotherCountsAsAPickAndKeepsTheSkillPoints) {
    auto file = CharacterFileBuilder().classByte(1);
    // Row i holds i + 4 points, so row 0 holds 4 and row 29 holds 33; a shifted or reset row shows
    // up in the check below.
    for (int i = 0; i < 30; ++i) file.skill(std::size_t(i), std::uint8_t(i + 4));
    open(file);
    EXPECT_EQ(window->caption(List::ListView2, 0), "Fire Bolt");
    ASSERT_FALSE(window->enabled(Control::Update1));
    // Index 1 is the class the file already shows, and picking it again still enables Save All.
    window->pick(Control::ComboBox2, 1);
    EXPECT_TRUE(window->enabled(Control::Update1)) << "the shown class picked again";
    window->pick(Control::ComboBox2, 3);
    EXPECT_EQ(window->itemIndex(Control::ComboBox2), 3);
    EXPECT_EQ(window->caption(List::ListView2, 0), "Sacrifice");
    EXPECT_EQ(window->caption(List::ListView2, 29), "Salvation");
    // After two class changes the points are untouched, so each row still shows its i + 4.
    window->pick(Control::ComboBox2, 4);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(window->value(List::ListView2, i), std::to_string(i + 4)) << "row " << i;
    EXPECT_TRUE(window->enabled(Control::Update1));
}

TEST_F(BehaviourTable,
       ChangingOnlyTheDifficultyOrTheFlagWithNoClassKeepsTheNamesAndEnablesSaveAll) {
    open(CharacterFileBuilder().classByte(7));
    for (const Control choice : {Control::ComboBox3, Control::ComboBox4}) {
        // Reopened for each choice so that Save All is disabled again before its pick.
        open(CharacterFileBuilder().classByte(7), "classless.chr");
        ASSERT_FALSE(window->enabled(Control::Update1));
        window->pick(choice, 1);
        EXPECT_TRUE(window->enabled(Control::Update1));
        // With no class shown, the rows stay without names and ComboBox2 stays unselected (-1).
        for (int row = 0; row < 30; ++row)
            EXPECT_EQ(window->caption(List::ListView2, row), "") << "row " << row;
        EXPECT_EQ(window->itemIndex(Control::ComboBox2), -1);
    }
}

// The open selects the class itself, and that is no pick; the other choices
// then fill in the names of that class.
TEST_F(BehaviourTable, ChangingTheDifficultyOrTheFlagRefillsTheNamesOfTheClassShown) {
    // Class byte 3 shows Sacrifice through Salvation, the same names as index 3 in the first test.
    const auto paladin = CharacterFileBuilder().classByte(3).difficultyByte(0).statusByte(4);
    open(paladin);
    window->pick(Control::ComboBox3, 2);
    EXPECT_EQ(window->caption(List::ListView2, 0), "Sacrifice");
    EXPECT_TRUE(window->enabled(Control::Update1));

    // Opened again so the flag's pick is checked from a disabled Save All of its own.
    open(paladin);
    ASSERT_FALSE(window->enabled(Control::Update1));
    window->pick(Control::ComboBox4, 0);
    EXPECT_EQ(window->caption(List::ListView2, 29), "Salvation");
    EXPECT_TRUE(window->enabled(Control::Update1));
    EXPECT_EQ(errorTexts(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tables
