// What "Set" puts into a row from the numeric field's keys, and a row left
// without any value.
#include <optional>
#include <string>
#include <vector>

#include "behaviour_table.h"
#include "rows/attribute_rows.h"

namespace tables {
namespace {

// Keys typed into a field on a row, then "Set": what the row holds.
struct TypedCase {
    List list;
    int row;
    const char* keys;
    std::optional<const char*> stored;
    int beeps;
};

TEST_F(BehaviourTable, SetStoresWhatTheFieldHoldsOnceItLostTheFocusToTheButton) {
    open(CharacterFileBuilder().statPresence(0xFF));
    const std::vector<TypedCase> cases = {
        {List::ListView1, 2, "-5", "0", 0},   // into range at focus loss
        {List::ListView1, 2, "+7", "+7", 0},  // a whole number in range stays as typed
        {List::ListView1, 2, "007", "007", 0},
        {List::ListView1, 2, "12ab3", "123", 2},             // letters refused with a beep
        {List::ListView1, 2, "1234567890", "123456789", 0},  // 9 characters at most
        {List::ListView1, 2, "+-5", "+-5", 0},               // not a number: left as it is
        {List::ListView1, 0, "300", "255", 0},               // "Level" allows 255
        {List::ListView1, 8, "99999", "9999", 0},            // "Stamina" allows 9999
        {List::ListView1, 6, "999999", "65535", 0},          // "Life" keeps 16 bits
        {List::ListView1, 3, "999999999", "999999999", 0},   // "Energy" allows 999999999
        {List::ListView2, 3, "2555", "255", 0},              // 3 characters, then the bound
        {List::ListView2, 3, "", std::nullopt, 0},           // an empty field leaves no value
    };
    int beeps = window->beeps();
    for (const auto& c : cases) {
        setRow(c.list, c.row, c.keys);
        EXPECT_EQ(window->value(c.list, c.row),
                  c.stored ? std::optional<std::string>(*c.stored) : std::nullopt)
            << c.keys;
        EXPECT_EQ(window->beeps() - beeps, c.beeps) << c.keys;
        beeps = window->beeps();
    }
    EXPECT_EQ(errorTexts(), std::vector<std::string>{});
}

// Keys typed into the field on a row, then Up or Down: what the field shows.
struct StepCase {
    int row;  // the attribute row whose bound holds
    const char* keys;
    int delta;
    const char* shown;
};

TEST_F(BehaviourTable, TheArrowKeysStepTheFieldIntoTheRowsRangeInPlainDecimal) {
    open(CharacterFileBuilder());
    const std::vector<StepCase> cases = {
        {rows::kLevelRow, "3a0x0", 1, "255"},  // above the bound: to it
        {rows::kLevelRow, "255", -1, "254"},
        {rows::kLevelRow, "0", -1, "0"},
        {rows::kLevelRow, "+-9", 1, "1"},  // not a whole number: stepped from 0
        {rows::kStaminaRow, "", 1, "1"},
        {rows::kStrengthRow, "+07", 1, "8"},
        {rows::kStrengthRow, "999999999", 1, "999999999"},
    };
    for (const auto& c : cases) {
        window->clickRow(List::ListView1, c.row);
        window->type(Control::SpinEdit1, c.keys);
        window->stepKey(Control::SpinEdit1, c.delta);
        EXPECT_EQ(window->text(Control::SpinEdit1), c.shown) << c.keys << " " << c.delta;
    }
    EXPECT_EQ(errorTexts(), std::vector<std::string>{});
}

TEST_F(BehaviourTable, ARowLeftWithoutAValueStopsItsClickAndTheSaveUntilSetAgain) {
    const auto file = CharacterFileBuilder().gold(7777);
    const std::string path = open(file);
    setRow(List::ListView1, rows::kGoldRow, "");
    EXPECT_EQ(window->value(List::ListView1, rows::kGoldRow), noValue());
    EXPECT_TRUE(window->enabled(Control::Update1));
    EXPECT_EQ(errorTexts(), std::vector<std::string>{});

    const std::string listError = "Der Index der Liste überschreitet das Maximum (0)";
    window->clickRow(List::ListView1, rows::kGoldRow);
    EXPECT_EQ(errorTexts(), std::vector<std::string>{listError});
    window->click(Control::Update1);
    EXPECT_EQ(errorTexts(), std::vector<std::string>{listError});
    EXPECT_EQ(testsupport::readFileBytes(path), file.bytes());
    EXPECT_TRUE(window->enabled(Control::Update1));

    // The failed click left the field as it was, so the player can type again.
    ASSERT_TRUE(window->enabled(Control::SpinEdit1));
    window->type(Control::SpinEdit1, "500");
    window->click(Control::Button3);
    window->click(Control::Update1);
    EXPECT_EQ(errorTexts(), std::vector<std::string>{});
    EXPECT_EQ(testsupport::readFileBytes(path), CharacterFileBuilder(file).gold(500).bytes());
    EXPECT_FALSE(window->enabled(Control::Update1));

    // Emptied again: its click still fails, its "Set" repairs it.
    setRow(List::ListView1, rows::kGoldRow, "");
    setRow(List::ListView1, rows::kGoldRow, "8");
    EXPECT_EQ(errorTexts(), std::vector<std::string>{listError});
    EXPECT_EQ(window->value(List::ListView1, rows::kGoldRow), "8");
    window->click(Control::Update1);
    EXPECT_EQ(errorTexts(), std::vector<std::string>{});
    EXPECT_EQ(testsupport::readFileBytes(path), CharacterFileBuilder(file).gold(8).bytes());
}

}  // namespace
}  // namespace tables
