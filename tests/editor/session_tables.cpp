// The editing controls' enabled states, texts and bound through a session,
// with each row taken by a click or by the keyboard.
#include <functional>
#include <string>
#include <vector>

#include "behaviour_table.h"
#include "rows/attribute_rows.h"

namespace tables {
namespace {

// The enabled states and texts of the editing controls.
struct State {
    // Enabled flags in the order state() reads them; choices is the enabled state of ComboBox2.
    bool spinEdit1, button3, spinEdit2, button4, update1, choices;
    std::string text1;
    std::string text2;
    // The maximum of SpinEdit1, which follows the attribute row last made current, not the text
    // shown.
    long long bound1;

    // Defaulted equality compares all nine fields, so EXPECT_EQ fails on any single control
    // drifting.
    bool operator==(const State&) const = default;
};

// Googletest calls this to print a State when EXPECT_EQ fails, so the message lists every control
// rather than raw bytes.
void PrintTo(const State& s, std::ostream* out) {
    *out << "SpinEdit1 " << s.spinEdit1 << " Button3 " << s.button3 << " SpinEdit2 " << s.spinEdit2
         << " Button4 " << s.button4 << " Update1 " << s.update1 << " choices " << s.choices
         << " texts \"" << s.text1 << "\" \"" << s.text2 << "\" bound " << s.bound1;
}

// One user action and the full control state expected right after it; what labels the failure
// message.
struct Step {
    const char* what;
    std::function<void()> act;
    State after;
};

// Parametrised fixture: the instantiation at the end runs each test once per entry of
// kBothTakings, so every row is taken by a click in one run and by the keyboard in the other.
class Session : public TakenRows {
  public:
    // Aggregate initialisation is positional, so these reads must stay in the same order as the
    // fields of State.
    State state() {
        return State{window->enabled(Control::SpinEdit1), window->enabled(Control::Button3),
                     window->enabled(Control::SpinEdit2), window->enabled(Control::Button4),
                     window->enabled(Control::Update1),   window->enabled(Control::ComboBox2),
                     window->text(Control::SpinEdit1),    window->text(Control::SpinEdit2),
                     window->maxValue(Control::SpinEdit1)};
    }

    // Steps run in order and each starts from the state the previous one left. Each step checks
    // both the controls and that no error text appeared, so a step that raises an error fails even
    // when the controls look right.
    void run(const std::vector<Step>& steps) {
        for (const auto& step : steps) {
            step.act();
            EXPECT_EQ(state(), step.after) << step.what;
            EXPECT_EQ(errorTexts(), std::vector<std::string>{}) << step.what;
        }
    }
};

// Before any open, taking a row changes only the bound (255, 9999) while every control stays
// disabled. After the second open the attribute field returns to "0" and is disabled, but the
// skill field and its Set button keep their state.
TEST_P(Session, EnabledStatesFollowASessionFromStartToASecondOpen) {
    const auto file = CharacterFileBuilder()
                          .statPresence(0xDF)
                          .wealthPresence(0x3F)
                          .strength(7)
                          .statPoints(3)
                          .skill(0, 0)
                          .skill(1, 9);
    // After Strength's 7 is loaded and set to 8, Update1 turns on; saving turns only Update1 off.
    run({
        {"at start", [] {}, {false, false, false, false, false, false, "0", "0", 999999999}},
        {"Level taken before any open",
         [&] { take(List::ListView1, rows::kLevelRow); },
         {false, false, false, false, false, false, "0", "0", 255}},
        {"Stamina taken before any open",
         [&] { take(List::ListView1, rows::kStaminaRow); },
         {false, false, false, false, false, false, "0", "0", 9999}},
        {"a skill row taken before any open",
         [&] { take(List::ListView2, 1); },
         {false, false, false, false, false, false, "0", "0", 9999}},
        {"the dialog cancelled",
         [&] {
             // The cancel answer is queued before Button1 shows the dialog, so nothing opens and
             // the state is unchanged.
             window->answerFileDialog(std::nullopt);
             window->click(Control::Button1);
         },
         {false, false, false, false, false, false, "0", "0", 9999}},
        {"opened", [&] { open(file); }, {false, false, false, false, false, true, "0", "0", 9999}},
        {"Strength taken: its 7 differs from the field's 0",
         [&] { take(List::ListView1, rows::kStrengthRow); },
         {true, true, false, false, false, true, "7", "0", 999999999}},
        {"Skill Points taken: it shows None",
         [&] { take(List::ListView1, rows::kSkillPointsRow); },
         {false, false, false, false, false, true, "None", "0", 255}},
        {"Strength again",
         [&] { take(List::ListView1, rows::kStrengthRow); },
         {true, true, false, false, false, true, "7", "0", 999999999}},
        {"8 typed and set",
         [&] {
             // Typing alone does not enable Update1; the expected state shows it on only after
             // Button3 sets the value.
             window->type(Control::SpinEdit1, "8");
             window->click(Control::Button3);
         },
         {true, true, false, false, true, true, "8", "0", 999999999}},
        {"a skill row showing the field's 0",
         [&] { take(List::ListView2, 0); },
         {true, true, true, false, true, true, "8", "0", 999999999}},
        {"stepped up with the arrow key",
         [&] { window->stepKey(Control::SpinEdit2, 1); },
         {true, true, true, true, true, true, "8", "1", 999999999}},
        {"set",
         [&] { window->click(Control::Button4); },
         {true, true, true, true, true, true, "8", "1", 999999999}},
        {"saved",
         [&] { window->click(Control::Update1); },
         {true, true, true, true, false, true, "8", "1", 999999999}},
        {"opened again: the skill field keeps its state",
         [&] { open(file); },
         {false, false, true, true, false, true, "0", "1", 999999999}},
    });
}

// A row showing the field's own text enables the field but not "Set".
TEST_P(Session, EnabledStatesFollowRowsShowingTheFieldsTextAndNone) {
    // Written once to a path so both opens read the same file through openPath.
    const std::string path = write(
        CharacterFileBuilder().statPresence(0xEF).strength(0).dexterity(25).stamina(0).skill(1, 0));
    // Strength showing 0 enables SpinEdit1 but leaves Button3 off, while Dexterity's 25 enables
    // both.
    run({
        {"at start", [] {}, {false, false, false, false, false, false, "0", "0", 999999999}},
        {"Level before an open",
         [&] { take(List::ListView1, rows::kLevelRow); },
         {false, false, false, false, false, false, "0", "0", 255}},
        {"a skill before an open",
         [&] { take(List::ListView2, 0); },
         {false, false, false, false, false, false, "0", "0", 255}},
        {"open", [&] { openPath(path); }, {false, false, false, false, false, true, "0", "0", 255}},
        {"Strength showing 0",
         [&] { take(List::ListView1, rows::kStrengthRow); },
         {true, false, false, false, false, true, "0", "0", 999999999}},
        {"Stat Points showing None",
         [&] { take(List::ListView1, rows::kStatPointsRow); },
         {false, false, false, false, false, true, "None", "0", 255}},
        {"Dexterity showing 25",
         [&] { take(List::ListView1, rows::kDexterityRow); },
         {true, true, false, false, false, true, "25", "0", 999999999}},
        {"typed and set",
         [&] { setRow(List::ListView1, rows::kDexterityRow, "26"); },
         {true, true, false, false, true, true, "26", "0", 999999999}},
        {"Save All",
         [&] { window->click(Control::Update1); },
         {true, true, false, false, false, true, "26", "0", 999999999}},
        {"Stamina",
         [&] { take(List::ListView1, rows::kStaminaRow); },
         {true, true, false, false, false, true, "0", "0", 9999}},
        {"a skill showing 0",
         [&] { take(List::ListView2, 1); },
         {true, true, true, false, false, true, "0", "0", 9999}},
        {"typed into the skill field",
         [&] { window->type(Control::SpinEdit2, "7"); },
         {true, true, true, true, false, true, "0", "7", 9999}},
        {"the skill set",
         [&] { window->click(Control::Button4); },
         {true, true, true, true, true, true, "0", "7", 9999}},
        {"open again",
         [&] { openPath(path); },
         {false, false, true, true, false, true, "0", "7", 9999}},
    });
}

// An attribute row and the SpinEdit1 maximum expected once it is taken.
struct BoundCase {
    int row;
    long long bound;
};

// "Life" and "Mana" stop at 65535: the file keeps 16 bits of them.
TEST_P(Session, EachAttributeRowSetsTheFieldsBoundEvenBeforeAnOpen) {
    // All thirteen attribute rows; only Level, the two point rows, Life, Mana and Stamina have a
    // bound below 999999999.
    const std::vector<BoundCase> cases = {
        {rows::kLevelRow, 255},           {rows::kExperienceRow, 999999999},
        {rows::kStrengthRow, 999999999},  {rows::kEnergyRow, 999999999},
        {rows::kDexterityRow, 999999999}, {rows::kVitalityRow, 999999999},
        {rows::kLifeRow, 65535},          {rows::kManaRow, 65535},
        {rows::kStaminaRow, 9999},        {rows::kGoldRow, 999999999},
        {rows::kStashRow, 999999999},     {rows::kStatPointsRow, 255},
        {rows::kSkillPointsRow, 255},
    };
    // No file is open, so every row leaves the text at "0" and only the bound changes.
    for (const BoundCase& c : cases) {
        take(List::ListView1, c.row);
        EXPECT_EQ(window->maxValue(Control::SpinEdit1), c.bound) << "row " << c.row;
        EXPECT_EQ(window->text(Control::SpinEdit1), "0");
    }
    // Errors are checked once, after all rows, so any row that raised one fails the test.
    EXPECT_EQ(errorTexts(), std::vector<std::string>{});
}

// takingName gives each instance a readable suffix for its way of taking rows.
INSTANTIATE_TEST_SUITE_P(ByClickAndByKeyboard, Session, kBothTakings, takingName);

// Arrowing makes a row current and moves the bound, but only Space loads its value and enables the
// field.
TEST_F(BehaviourTable, TheArrowsMakeARowCurrentWithoutTakingItInAndSpaceTakesIt) {
    open(CharacterFileBuilder().strength(31).dexterity(25).stamina(77).skill(0, 12));
    window->arrowTo(List::ListView1, rows::kStrengthRow);
    EXPECT_EQ(currentAttributeRow(), int(rows::kStrengthRow));
    EXPECT_EQ(window->text(Control::SpinEdit1), "0");
    EXPECT_FALSE(window->enabled(Control::SpinEdit1));

    window->pressSpace(List::ListView1);
    EXPECT_EQ(currentAttributeRow(), int(rows::kStrengthRow));
    EXPECT_EQ(window->text(Control::SpinEdit1), "31");
    EXPECT_TRUE(window->enabled(Control::SpinEdit1));
    EXPECT_TRUE(window->enabled(Control::Button3));

    window->arrowTo(List::ListView1, rows::kStaminaRow);  // the bound follows, the text stays
    EXPECT_EQ(window->maxValue(Control::SpinEdit1), 9999);
    EXPECT_EQ(window->text(Control::SpinEdit1), "31");

    // The skill list is taken directly by keyboard, loading skill 0's 12 into SpinEdit2.
    window->takeRowByKeyboard(List::ListView2, 0);
    EXPECT_EQ(window->text(Control::SpinEdit2), "12");
    EXPECT_TRUE(window->enabled(Control::SpinEdit2));
    EXPECT_EQ(errorTexts(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tables
