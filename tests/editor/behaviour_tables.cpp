// The window's behaviour as tables of a user's steps and what the window then
// shows, run by every front end's test program through its own driver.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "character_file_builder.h"
#include "form_driver.h"
#include "temp_dir.h"

namespace tables {
namespace {

using testsupport::CharacterFileBuilder;

// Reads `width` bytes at `at` as a little-endian unsigned number, for widths up to 4; at() throws
// if the bytes end first. Bytes D2 04 with width 2 give 0x04D2, that is 1234.
std::uint32_t wordAt(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i) value |= std::uint32_t(bytes.at(at + i)) << (8 * i);
    return value;
}

// gtest makes a new fixture per test, so each test gets a new temporary folder and a new window
// from makeFormDriver(); `dir` is declared first, so it outlives the window.
class BehaviourTable : public ::testing::Test {
  public:
    // Opens `builder`'s file through "Open..." and its dialog.
    std::string open(const CharacterFileBuilder& builder, const std::string& name = "hero.chr") {
        // Writes the builder's bytes under `name`, queues that path as the file dialog's answer,
        // then clicks Button1, which asks for it; the answer must be waiting before the click.
        const std::string path = builder.writeTo(dir.file(name));
        window->answerFileDialog(path);
        window->click(Control::Button1);
        return path;
    }

    // Types `keys` into the numeric field of `list`'s page for `row` and presses its "Set".
    void setRow(List list, int row, const std::string& keys) {
        // The row click makes the field take that row first; attribute rows use SpinEdit1 and
        // Button3, skill rows SpinEdit2 and Button4.
        window->clickRow(list, row);
        const bool attributes = list == List::ListView1;
        window->type(attributes ? Control::SpinEdit1 : Control::SpinEdit2, keys);
        window->click(attributes ? Control::Button3 : Control::Button4);
    }

    // Empties the window's error queue, so each check sees only the errors raised since the one
    // before.
    std::vector<std::string> errorTexts() {
        std::vector<std::string> texts;
        for (const auto& error : window->takeErrors()) texts.push_back(error.text);
        return texts;
    }

    testsupport::TempDir dir;
    std::unique_ptr<FormDriver> window = makeFormDriver();
};

// The enabled states and texts of the editing controls.
struct State {
    // The enabled states of each page's field and button, of Update1, and `choices`, which is read
    // from ComboBox2 alone.
    bool spinEdit1, button3, spinEdit2, button4, update1, choices;
    std::string text1;
    std::string text2;
    // SpinEdit1's upper bound, which follows the attribute row clicked last.
    long long bound1;

    bool operator==(const State&) const = default;
};

// gtest calls this to print a State in a failed comparison, so a mismatch shows every field by
// name.
void PrintTo(const State& s, std::ostream* out) {
    *out << "SpinEdit1 " << s.spinEdit1 << " Button3 " << s.button3 << " SpinEdit2 " << s.spinEdit2
         << " Button4 " << s.button4 << " Update1 " << s.update1 << " choices " << s.choices
         << " texts \"" << s.text1 << "\" \"" << s.text2 << "\" bound " << s.bound1;
}

TEST_F(BehaviourTable, EnabledStatesFollowASessionFromStartToASecondOpen) {
    // Strength 7 differs from the field's 0, while skill 0 holds 0, the field's own value; the
    // steps below rely on both.
    const auto file = CharacterFileBuilder()
                          .statPresence(0xDF)
                          .wealthPresence(0x3F)
                          .strength(7)
                          .statPoints(3)
                          .skill(0, 0)
                          .skill(1, 9);
    // Reads the controls afresh on each call; the steps act in order on one window, so each
    // expected State depends on every step before it.
    auto state = [&] {
        return State{window->enabled(Control::SpinEdit1), window->enabled(Control::Button3),
                     window->enabled(Control::SpinEdit2), window->enabled(Control::Button4),
                     window->enabled(Control::Update1),   window->enabled(Control::ComboBox2),
                     window->text(Control::SpinEdit1),    window->text(Control::SpinEdit2),
                     window->maxValue(Control::SpinEdit1)};
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        State after;
    };
    // Before any open, clicking Level or Stamina changes only the bound, to 255 or 9999, and a
    // skill row leaves it at 9999. After the open, a row whose value differs from the field
    // enables field and button; Skill Points showing None disables both and sets the bound to 255.
    // Opening again resets the attribute field but leaves the skill field and its button as they
    // were.
    const std::vector<Step> steps = {
        {"at start", [] {}, {false, false, false, false, false, false, "0", "0", 999999999}},
        {"Level clicked before any open",
         [&] { window->clickRow(List::ListView1, 0); },
         {false, false, false, false, false, false, "0", "0", 255}},
        {"Stamina clicked before any open",
         [&] { window->clickRow(List::ListView1, 8); },
         {false, false, false, false, false, false, "0", "0", 9999}},
        {"a skill row clicked before any open",
         [&] { window->clickRow(List::ListView2, 1); },
         {false, false, false, false, false, false, "0", "0", 9999}},
        {"the dialog cancelled",
         [&] {
             // nullopt answers the file dialog as cancelled, and nothing changes.
             window->answerFileDialog(std::nullopt);
             window->click(Control::Button1);
         },
         {false, false, false, false, false, false, "0", "0", 9999}},
        {"opened", [&] { open(file); }, {false, false, false, false, false, true, "0", "0", 9999}},
        {"Strength clicked: its 7 differs from the field's 0",
         [&] { window->clickRow(List::ListView1, 2); },
         {true, true, false, false, false, true, "7", "0", 999999999}},
        {"Skill Points clicked: it shows None",
         [&] { window->clickRow(List::ListView1, 12); },
         {false, false, false, false, false, true, "None", "0", 255}},
        {"Strength again",
         [&] { window->clickRow(List::ListView1, 2); },
         {true, true, false, false, false, true, "7", "0", 999999999}},
        {"8 typed and set",
         [&] {
             // Typing 8 and Set enables Update1; the skill row clicked next holds 0, the same as
             // its field, so SpinEdit2 is enabled but Button4 only once the arrow key changes the
             // value.
             window->type(Control::SpinEdit1, "8");
             window->click(Control::Button3);
         },
         {true, true, false, false, true, true, "8", "0", 999999999}},
        {"a skill row showing the field's 0",
         [&] { window->clickRow(List::ListView2, 0); },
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
    };
    // Each step acts, then the whole State is checked and no error box may have come, with the
    // step's text in any failure message.
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(state(), step.after) << step.what;
        EXPECT_EQ(errorTexts(), std::vector<std::string>{}) << step.what;
    }
}

// What an open shows, by the presence bytes and the bytes behind the choices.
struct OpenCase {
    // The presence bytes and the status, difficulty and class bytes written into each case's file.
    std::uint8_t stat, wealth, status, difficulty, klass;
    // Expected values of attribute rows 1, 9, 10, 11 and 12, in that order; "None" where the
    // layout has no slot for the row.
    std::vector<const char*> rows1_9_10_11_12;
    // Expected item indexes of ComboBox4, ComboBox3 and ComboBox2.
    int profi, difficultyItem, classItem;
    const char* firstSkill;
};

TEST_F(BehaviourTable, AnOpenShowsEveryRowAndChoiceAndLeavesNothingToSave) {
    const std::vector<OpenCase> cases = {
        {0xCF, 0x1F, 8, 4, 0, {"None", "None", "None", "None", "None"}, 0, 0, 0, "Magic Arrow"},
        {0xDF, 0x3F, 0, 5, 1, {"101", "None", "None", "11", "None"}, 0, 1, 1, "Fire Bolt"},
        {0xEF, 0x5F, 4, 15, 2, {"None", "102", "None", "None", "12"}, 1, 1, 2, "Amplify Damage"},
        {0xFF, 0xDF, 4, 16, 3, {"None", "102", "103", "11", "12"}, 1, 2, 3, "Sacrifice"},
        {0xFF, 0xFF, 8, 200, 4, {"101", "102", "103", "11", "12"}, 0, 2, 4, "Bash"},
    };
    for (const auto& c : cases) {
        // Every case has the same name, level 300, strength -1, life 65535 and skill 29 at 255;
        // the open must show them as stored, not cut to the fields' bounds.
        auto builder = CharacterFileBuilder()
                           .statPresence(c.stat)
                           .wealthPresence(c.wealth)
                           .name("Hero")
                           .statusByte(c.status)
                           .difficultyByte(c.difficulty)
                           .classByte(c.klass)
                           .levelWord(300)
                           .strength(-1)
                           .life(65535)
                           .skill(29, 255);
        // The builder's layout follows the presence bytes and says which optional slots the file
        // has; only those get values.
        const auto layout = builder.layout();
        if (layout.statPointsSlot)
            builder.statPoints(11);
        if (layout.skillPointsSlot)
            builder.skillPoints(12);
        // 101, 102 and 103 go to the experience, gold and stash slots; the count rises even past a
        // missing slot, so a slot's number does not depend on which others exist. The second case
        // has only the first, showing 101 in row 1 and "None" in rows 9 and 10.
        std::int32_t wealth = 101;
        for (const auto slot : {layout.experienceSlot, layout.goldSlot, layout.stashSlot}) {
            if (slot)
                builder.wealthSlot(*slot, wealth);
            ++wealth;
        }
        open(builder);
        // Named after the open, so only the checks below carry the trace.
        SCOPED_TRACE(::testing::Message() << "stat " << int(c.stat) << " wealth " << int(c.wealth));
        EXPECT_EQ(errorTexts(), std::vector<std::string>{});
        EXPECT_EQ(window->text(Control::Edit2), "Hero");
        EXPECT_EQ(window->value(List::ListView1, 0), "300");
        EXPECT_EQ(window->value(List::ListView1, 2), "-1");
        EXPECT_EQ(window->value(List::ListView1, 6), "65535");
        const int presentRows[] = {1, 9, 10, 11, 12};
        for (std::size_t i = 0; i < 5; ++i)
            EXPECT_EQ(window->value(List::ListView1, presentRows[i]), c.rows1_9_10_11_12[i])
                << "row " << presentRows[i];
        EXPECT_EQ(window->itemIndex(Control::ComboBox4), c.profi);
        EXPECT_EQ(window->itemIndex(Control::ComboBox3), c.difficultyItem);
        EXPECT_EQ(window->itemIndex(Control::ComboBox2), c.classItem);
        EXPECT_EQ(window->caption(List::ListView2, 0), c.firstSkill);
        EXPECT_EQ(window->value(List::ListView2, 29), "255");
        // An open leaves nothing to save.
        EXPECT_FALSE(window->enabled(Control::Update1));
    }
}

TEST_F(BehaviourTable, AFailedOpenSaysWhyAndKeepsTheCharacterThatWasOpen) {
    // The first open succeeds with Strength 7 and class 3's skill names; the second file, only 600
    // bytes long, fails to read.
    open(CharacterFileBuilder().classByte(3).strength(7));
    open(CharacterFileBuilder().size(600), "short.chr");
    EXPECT_EQ(errorTexts(), std::vector<std::string>{"Lesen nach Dateiende (EOF)"});
    // The failed open keeps the earlier character's values and skill names.
    EXPECT_EQ(window->value(List::ListView1, 2), "7");
    EXPECT_EQ(window->caption(List::ListView2, 0), "Sacrifice");
    // A path that does not exist gives its own error text.
    window->answerFileDialog(dir.file("missing.chr"));
    window->click(Control::Button1);
    EXPECT_EQ(errorTexts(), std::vector<std::string>{"Datei nicht gefunden."});
}

// Keys typed into a field on a row, then "Set": what the row holds.
struct TypedCase {
    List list;
    int row;
    const char* keys;
    // nullopt when the row must be left without a value.
    std::optional<const char*> stored;
    // Beeps expected from this case alone.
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
    // Beeps are counted from this running baseline, so each case is checked only for the beeps it
    // causes itself.
    int beeps = window->beeps();
    for (const auto& c : cases) {
        // The cases run in order on one window; each clicks its row afresh, types and presses Set,
        // so the field loses the focus to the button before the value is stored.
        setRow(c.list, c.row, c.keys);
        EXPECT_EQ(window->value(c.list, c.row),
                  c.stored ? std::optional<std::string>(*c.stored) : std::nullopt)
            << c.keys;
        EXPECT_EQ(window->beeps() - beeps, c.beeps) << c.keys;
        beeps = window->beeps();
    }
    EXPECT_EQ(errorTexts(), std::vector<std::string>{});
}

TEST_F(BehaviourTable, ARowLeftWithoutAValueStopsItsClickAndTheSaveUntilSetAgain) {
    const std::string path = open(CharacterFileBuilder().strength(7));
    const auto before = testsupport::readFileBytes(path);
    // An empty field and Set leave Strength without a value.
    setRow(List::ListView1, 2, "");
    // Clicking such a row and saving each give the list index error; the save writes nothing and
    // Update1 stays enabled.
    window->clickRow(List::ListView1, 2);
    EXPECT_EQ(errorTexts(),
              std::vector<std::string>{"Der Index der Liste überschreitet das Maximum (0)"});
    window->click(Control::Update1);
    EXPECT_EQ(errorTexts(),
              std::vector<std::string>{"Der Index der Liste überschreitet das Maximum (0)"});
    EXPECT_TRUE(window->enabled(Control::Update1));
    EXPECT_EQ(testsupport::readFileBytes(path), before);
    // setRow's own click still fails, but its Set stores 8, after which the save succeeds.
    setRow(List::ListView1, 2, "8");  // its click still fails, its "Set" repairs it
    EXPECT_EQ(errorTexts(),
              std::vector<std::string>{"Der Index der Liste überschreitet das Maximum (0)"});
    window->click(Control::Update1);
    EXPECT_EQ(errorTexts(), std::vector<std::string>{});
    // Strength's four bytes at offset 565, the place the save table also expects Strength.
    EXPECT_EQ(wordAt(testsupport::readFileBytes(path), 565, 4), 8u);
}

TEST_F(BehaviourTable, ASaveOfAValueThatIsNoNumberSaysSoAndTouchesNothing) {
    const std::string path = open(CharacterFileBuilder());
    const auto before = testsupport::readFileBytes(path);
    // "+-5" stays in the row as typed, but the save refuses it, keeps Update1 enabled and leaves
    // the file's bytes as they were.
    setRow(List::ListView1, 3, "+-5");
    window->click(Control::Update1);
    EXPECT_EQ(errorTexts(), std::vector<std::string>{"'+-5' ist kein gültiger Integerwert."});
    EXPECT_TRUE(window->enabled(Control::Update1));
    EXPECT_EQ(testsupport::readFileBytes(path), before);
}

// One edit, saved: the bytes it puts into the file.
struct SaveCase {
    const char* what;
    // Applies the edit through the fixture, so a case can use setRow or the window directly.
    std::function<void(BehaviourTable&)> edit;
    std::size_t offset;  // from the layout of both presence bytes 0xFF
    std::size_t width;
    std::uint32_t written;
};

TEST_F(BehaviourTable, SaveAllWritesEachEditWhereItCameFrom) {
    // The presence bytes keep the builder's defaults, so the offsets below are those of the layout
    // the SaveCase comment names.
    const auto builder = CharacterFileBuilder().classByte(1).difficultyByte(3).statusByte(8);
    const auto layout = builder.layout();
    // Returns closures holding list, row and keys by value, so each case keeps its own arguments
    // after the call returns.
    auto set = [](List list, int row, const char* keys) {
        return [=](BehaviourTable& t) { t.setRow(list, row, keys); };
    };
    auto pick = [](Control choice, int index) {
        return [=](BehaviourTable& t) { t.window->pick(choice, index); };
    };
    // Level appears twice because one edit writes both its word and the byte at 36, each case
    // checking one place; a pick's written byte is not its item index, as difficulty item 2 writes
    // 16 and flag item 1 writes 4.
    const std::vector<SaveCase> cases = {
        {"Strength", set(List::ListView1, 2, "1234"), 565, 4, 1234},
        {"Level into the level word", set(List::ListView1, 0, "200"),
         std::size_t(layout.levelOffset), 2, 200},
        {"Level into the header's byte", set(List::ListView1, 0, "200"), 36, 1, 200},
        {"Life at its bound", set(List::ListView1, 6, "70000"), std::size_t(layout.vitalsOffset), 2,
         65535},
        {"Stamina", set(List::ListView1, 8, "+42"), std::size_t(layout.vitalsOffset) + 16, 2, 42},
        {"Gold", set(List::ListView1, 9, "5000"), std::size_t(layout.wealthOffset) + 4, 4, 5000},
        {"a skill", set(List::ListView2, 5, "17"), std::size_t(layout.skillOffset) + 5, 1, 17},
        {"the class Paladin", pick(Control::ComboBox2, 3), 34, 1, 3},
        {"the difficulty Hell", pick(Control::ComboBox3, 2), 25, 1, 16},
        {"the flag Yes", pick(Control::ComboBox4, 1), 24, 1, 4},
    };
    for (const auto& c : cases) {
        // Each case opens a file newly written from `builder`, so edits do not build up across
        // cases.
        const std::string path = open(builder);
        const auto before = testsupport::readFileBytes(path);
        c.edit(*this);
        // ASSERT ends the test if the edit left Update1 disabled, since the save below could then
        // not be checked.
        ASSERT_TRUE(window->enabled(Control::Update1)) << c.what;
        window->click(Control::Update1);
        EXPECT_EQ(errorTexts(), std::vector<std::string>{}) << c.what;
        EXPECT_FALSE(window->enabled(Control::Update1)) << c.what;
        auto after = testsupport::readFileBytes(path);
        EXPECT_EQ(wordAt(after, c.offset, c.width), c.written) << c.what;
        // Nothing else changed, but the other place of "Level".
        for (std::size_t i = 0; i < c.width; ++i) after.at(c.offset + i) = before.at(c.offset + i);
        // A Level edit also writes its other place, which is put back as well.
        if (std::string(c.what).starts_with("Level")) {
            after.at(36) = before.at(36);
            for (std::size_t i = 0; i < 2; ++i)
                after.at(std::size_t(layout.levelOffset) + i) =
                    before.at(std::size_t(layout.levelOffset) + i);
        }
        EXPECT_EQ(after, before) << c.what;
    }
}

TEST_F(BehaviourTable, PickingAClassRenamesTheSkillsAndKeepsTheirPoints) {
    open(CharacterFileBuilder().classByte(1).skill(0, 4));
    EXPECT_EQ(window->caption(List::ListView2, 0), "Fire Bolt");
    // Item 3 of ComboBox2 renames the skill rows, first to last, while their values stay.
    window->pick(Control::ComboBox2, 3);
    EXPECT_EQ(window->caption(List::ListView2, 0), "Sacrifice");
    EXPECT_EQ(window->caption(List::ListView2, 29), "Salvation");
    EXPECT_EQ(window->value(List::ListView2, 0), "4");
    EXPECT_TRUE(window->enabled(Control::Update1));
}

TEST_F(BehaviourTable, ChangingOnlyTheDifficultyOrTheFlagKeepsTheNamesAndEnablesSaveAll) {
    // Class byte 7 gives no skill names and no class item; each pass reopens such a file so
    // Update1 starts disabled, then picking item 1 of the difficulty or the flag enables it
    // without renaming anything.
    open(CharacterFileBuilder().classByte(7));
    for (const Control choice : {Control::ComboBox3, Control::ComboBox4}) {
        open(CharacterFileBuilder().classByte(7), "classless.chr");
        ASSERT_FALSE(window->enabled(Control::Update1));
        window->pick(choice, 1);
        EXPECT_TRUE(window->enabled(Control::Update1));
        EXPECT_EQ(window->caption(List::ListView2, 0), "");
        EXPECT_EQ(window->itemIndex(Control::ComboBox2), -1);
    }
}

}  // namespace
}  // namespace tables
