// What "Save All" writes, what it refuses before it touches the file, and
// what it never undoes.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "behaviour_table.h"
#include "rows/attribute_rows.h"
#include "scratch_data_home.h"

namespace tables {
namespace {

using testsupport::BuiltLayout;
using testsupport::readFileBytes;

// One edit, saved: the bytes it puts into the file.
struct SaveCase {
    const char* what;
    std::function<void(BehaviourTable&)> edit;
    std::size_t offset;  // from the layout of both presence bytes 0xFF
    // The number of bytes compared at offset. written is the value those bytes must hold.
    std::size_t width;
    std::uint32_t written;
};

// Each case opens the file afresh, makes one edit and saves. The edited bytes must hold the value,
// and every other byte must match the file before. Life typed as 70000 is saved as 65535, the
// field's bound. Hell is saved as 16, Yes as 4 and Paladin as 3, while Level goes into both the
// level word and the byte at 36.
TEST_F(BehaviourTable, SaveAllWritesEachEditWhereItCameFrom) {
    const auto builder = CharacterFileBuilder().classByte(1).difficultyByte(3).statusByte(8);
    const auto layout = builder.layout();
    // The edits are closures, so the table can replay each one on a freshly opened file.
    auto set = [](List list, int row, const char* keys) {
        return [=](BehaviourTable& t) { t.setRow(list, row, keys); };
    };
    auto pick = [](Control choice, int index) {
        return [=](BehaviourTable& t) { t.window->pick(choice, index); };
    };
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
        const std::string path = open(builder);
        const auto before = readFileBytes(path);
        c.edit(*this);
        ASSERT_TRUE(window->enabled(Control::Update1)) << c.what;
        window->click(Control::Update1);
        EXPECT_EQ(errorTexts(), std::vector<std::string>{}) << c.what;
        EXPECT_FALSE(window->enabled(Control::Update1)) << c.what;
        auto after = readFileBytes(path);
        EXPECT_EQ(wordAt(after, c.offset, c.width), c.written) << c.what;
        // Nothing else changed, but the other place of "Level".
        for (std::size_t i = 0; i < c.width; ++i) after.at(c.offset + i) = before.at(c.offset + i);
        if (std::string(c.what).starts_with("Level")) {
            after.at(36) = before.at(36);
            for (std::size_t i = 0; i < 2; ++i)
                after.at(std::size_t(layout.levelOffset) + i) =
                    before.at(std::size_t(layout.levelOffset) + i);
        }
        EXPECT_EQ(after, before) << c.what;
    }
}

// The thirteen numbers behind the attribute rows.
struct Numbers {
    // Level and the three vitals are 16-bit; the others are signed 32-bit.
    std::uint16_t level;
    std::int32_t experience, strength, energy, dexterity, vitality;
    std::uint16_t life, mana, stamina;
    std::int32_t gold, stash, statPoints, skillPoints;
};

// What the file holds at the open. Energy at the 32-bit minimum must show as "-2147483648", and
// the stash is negative.
constexpr Numbers kRead{.level = 40,
                        .experience = 123456,
                        .strength = -1,
                        .energy = std::numeric_limits<std::int32_t>::min(),
                        .dexterity = 25,
                        .vitality = 30,
                        .life = 300,
                        .mana = 200,
                        .stamina = 150,
                        .gold = 7777,
                        .stash = -8888,
                        .statPoints = 5,
                        .skillPoints = 6};
// What the save must leave: life and stat points at their upper bounds, and energy and skill
// points at 0.
constexpr Numbers kSaved{.level = 41,
                         .experience = 999999999,
                         .strength = 1000,
                         .energy = 0,
                         .dexterity = 77,
                         .vitality = 88,
                         .life = 65535,
                         .mana = 1234,
                         .stamina = 9999,
                         .gold = 500,
                         .stash = 600,
                         .statPoints = 255,
                         .skillPoints = 0};

// Puts the numbers the presence bytes hold, in the order the save writes its
// regions, so that shared bytes end as the save leaves them.
void put(CharacterFileBuilder& file, const Numbers& n) {
    // A value goes in only where the layout has its slot. The other bytes stay as the builder made
    // them.
    const BuiltLayout layout = file.layout();
    file.levelWord(n.level).strength(n.strength).energy(n.energy).dexterity(n.dexterity);
    file.vitality(n.vitality);
    if (layout.statPointsSlot)
        file.statPoints(n.statPoints);
    if (layout.skillPointsSlot)
        file.skillPoints(n.skillPoints);
    file.life(n.life).mana(n.mana).stamina(n.stamina);
    if (layout.experienceSlot)
        file.experience(n.experience);
    if (layout.goldSlot)
        file.gold(n.gold);
    if (layout.stashSlot)
        file.stash(n.stash);
}

// Every value distinct; the level byte differs from the level word, which is
// what "Level" shows.
CharacterFileBuilder character(std::uint8_t stat, std::uint8_t wealth) {
    // Skill i holds 3 times i, so skill 29 reads 87. Level byte 7 differs from level word 40, so
    // the test can tell which one is shown.
    CharacterFileBuilder file;
    file.statPresence(stat)
        .wealthPresence(wealth)
        .name("J\xF6rg")
        .statusByte(4)
        .difficultyByte(9)
        .classByte(1)
        .levelByte(7);
    put(file, kRead);
    for (std::size_t i = 0; i < 30; ++i) file.skill(i, static_cast<std::uint8_t>(3 * i));
    return file;
}

// The text a row shows: the value when the slot exists, and "None" otherwise.
std::string shownOrNone(const std::optional<std::size_t>& slot, const char* value) {
    return slot ? value : "None";
}

// Builds a file name per layout; for example, stat 0xCF and wealth 0x1F give
// "stat-CF-wealth-1F.chr".
std::string layoutName(std::uint8_t stat, std::uint8_t wealth) {
    char name[32];
    std::snprintf(name, sizeof name, "stat-%02X-wealth-%02X.chr", stat, wealth);
    return name;
}

struct Edit {
    int row;
    const char* typed;
};

// What the player types into each row, kSaved as typed: "+41" is kept with its
// sign in the row and saved as 41.
constexpr std::array<Edit, 13> kEdits{{
    {rows::kLevelRow, "+41"},
    {rows::kExperienceRow, "999999999"},
    {rows::kStrengthRow, "1000"},
    {rows::kEnergyRow, "0"},
    {rows::kDexterityRow, "77"},
    {rows::kVitalityRow, "88"},
    {rows::kLifeRow, "65535"},
    {rows::kManaRow, "1234"},
    {rows::kStaminaRow, "9999"},
    {rows::kGoldRow, "500"},
    {rows::kStashRow, "600"},
    {rows::kStatPointsRow, "255"},
    {rows::kSkillPointsRow, "0"},
}};

// One listed layout, by its stat and its wealth presence.
class ListedLayout : public BehaviourTable,
                     public ::testing::WithParamInterface<std::tuple<std::uint8_t, std::uint8_t>> {
};

// For each pair of listed presence bytes, every row shows its value or "None", and each present
// row is edited as typed. The save must then write exactly what put writes with kSaved, and the
// file changes only at the click.
TEST_P(ListedLayout, ShowsItsRowsAndSavesEveryEditInPlace) {
    const auto [stat, wealth] = GetParam();
    const CharacterFileBuilder file = character(stat, wealth);
    const BuiltLayout layout = file.layout();
    const std::string path = open(file, layoutName(stat, wealth));

    ASSERT_EQ(currentFileName(), path);
    EXPECT_EQ(window->text(Control::Edit2), "J\xC3\xB6rg");
    // Class byte 1, difficulty 9 and status 4 each show as item 1.
    EXPECT_EQ(window->itemIndex(Control::ComboBox2), 1);
    EXPECT_EQ(window->itemIndex(Control::ComboBox3), 1);
    EXPECT_EQ(window->itemIndex(Control::ComboBox4), 1);
    std::vector<std::string> values;
    for (int row = 0; row < int(rows::kAttributeRowCount); ++row)
        values.push_back(window->value(List::ListView1, row).value_or("<no value>"));
    EXPECT_EQ(values,
              (std::vector<std::string>{
                  "40", shownOrNone(layout.experienceSlot, "123456"), "-1", "-2147483648", "25",
                  "30", "300", "200", "150", shownOrNone(layout.goldSlot, "7777"),
                  shownOrNone(layout.stashSlot, "-8888"), shownOrNone(layout.statPointsSlot, "5"),
                  shownOrNone(layout.skillPointsSlot, "6")}));
    EXPECT_EQ(window->caption(List::ListView2, 0), "Fire Bolt");
    EXPECT_EQ(window->value(List::ListView2, 0), "0");
    EXPECT_EQ(window->value(List::ListView2, 29), "87");
    EXPECT_FALSE(window->enabled(Control::Update1));

    for (const Edit& edit : kEdits) {
        // A row shown as "None" has no slot, so it is not edited.
        if (window->value(List::ListView1, edit.row) != "None")
            setRow(List::ListView1, edit.row, edit.typed);
    }
    // Skill 0 lies inside the wealth block unless all three wealth values are there.
    setRow(List::ListView2, 0, "99");
    setRow(List::ListView2, 29, "250");
    // The row keeps the sign, and the save reads it as 41.
    EXPECT_EQ(window->value(List::ListView1, rows::kLevelRow), "+41");
    EXPECT_EQ(readFileBytes(path), file.bytes()) << "Set changes only the rows";
    window->click(Control::Update1);

    CharacterFileBuilder saved = file;
    // The header's level byte gets the saved level too.
    saved.levelByte(41);
    put(saved, kSaved);
    saved.skill(0, 99).skill(29, 250);
    EXPECT_EQ(readFileBytes(path), saved.bytes());
    EXPECT_FALSE(window->enabled(Control::Update1));
    EXPECT_EQ(errorTexts(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    EveryListedLayout, ListedLayout,
    ::testing::Combine(::testing::ValuesIn(testsupport::kListedStatPresence),
                       ::testing::ValuesIn(testsupport::kListedWealthPresence)),
    [](const auto& info) {
        char name[32];
        std::snprintf(name, sizeof name, "Stat%02XWealth%02X", unsigned(std::get<0>(info.param)),
                      unsigned(std::get<1>(info.param)));
        return std::string(name);
    });

// Picking the class already shown enables Update1 even though no value differs. The save must
// still leave the file byte for byte the same, in every listed layout.
TEST_F(BehaviourTable, EveryListedLayoutIsLeftAsItWasByASaveAfterTheShownClassIsPickedAgain) {
    for (const std::uint8_t stat : testsupport::kListedStatPresence) {
        for (const std::uint8_t wealth : testsupport::kListedWealthPresence) {
            const std::string name = layoutName(stat, wealth);
            SCOPED_TRACE(name);
            // Status 0 and difficulty 3 are bytes that no choice writes back.
            CharacterFileBuilder file = character(stat, wealth);
            file.statusByte(0).difficultyByte(3).classByte(2);
            const std::string path = open(file, name);
            window->pick(Control::ComboBox2, 2);
            ASSERT_TRUE(window->enabled(Control::Update1));
            window->click(Control::Update1);
            EXPECT_EQ(readFileBytes(path), file.bytes());
            EXPECT_FALSE(window->enabled(Control::Update1));
        }
    }
    EXPECT_EQ(errorTexts(), std::vector<std::string>{});
}

struct ChoiceCase {
    const char* what;
    std::uint8_t status, difficulty, classByte;
    int shownProfi, shownDifficulty, shownClass;
    std::optional<Control> picked;
    int index;
    std::uint8_t savedStatus, savedDifficulty, savedClass;
};

// The status, difficulty and class bytes are rewritten only for the box that was picked, so
// unlisted bytes such as status 12 or difficulty 200 survive a save that picks nothing. The codes
// written are No 8, Yes 4, Normal 0, Nightmare 5, Hell 16 and Paladin 3. Difficulty 15 shows
// Nightmare, and 20 shows Hell.
TEST_F(BehaviourTable, AChoiceWritesItsCodeOnlyWhenPicked) {
    const std::vector<ChoiceCase> cases = {
        {"nothing picked", 0, 3, 7, 0, 0, -1, std::nullopt, 0, 0, 3, 7},
        {"nothing picked, unlisted status", 12, 200, 4, -1, 2, 4, std::nullopt, 0, 12, 200, 4},
        {"No over status 0", 0, 3, 7, 0, 0, -1, Control::ComboBox4, 0, 8, 3, 7},
        {"Yes over status 12", 12, 3, 7, -1, 0, -1, Control::ComboBox4, 1, 4, 3, 7},
        {"Normal over difficulty 3", 0, 3, 7, 0, 0, -1, Control::ComboBox3, 0, 0, 0, 7},
        {"Nightmare over difficulty 15", 0, 15, 7, 0, 1, -1, Control::ComboBox3, 1, 0, 5, 7},
        {"Hell over difficulty 20", 0, 20, 7, 0, 2, -1, Control::ComboBox3, 2, 0, 16, 7},
        {"Paladin over class byte 7", 8, 3, 7, 0, 0, -1, Control::ComboBox2, 3, 8, 3, 3},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterFileBuilder file;
        file.statusByte(c.status).difficultyByte(c.difficulty).classByte(c.classByte);
        const std::string path = open(file);
        EXPECT_EQ(window->itemIndex(Control::ComboBox4), c.shownProfi);
        EXPECT_EQ(window->itemIndex(Control::ComboBox3), c.shownDifficulty);
        EXPECT_EQ(window->itemIndex(Control::ComboBox2), c.shownClass);
        if (c.picked)
            window->pick(*c.picked, c.index);
        // A strength edit gives each case something to save.
        setRow(List::ListView1, rows::kStrengthRow, "1000");
        window->click(Control::Update1);
        CharacterFileBuilder saved = file;
        saved.statusByte(c.savedStatus)
            .difficultyByte(c.savedDifficulty)
            .classByte(c.savedClass)
            .strength(1000);
        EXPECT_EQ(readFileBytes(path), saved.bytes());
    }
    EXPECT_EQ(errorTexts(), std::vector<std::string>{});
}

// Helpers that put into a row a text the save must reject, each by a route that gets past the
// field's own filtering and clamping.
class SaveRefusal : public BehaviourTable {
  public:
    // Typed while "Strength" is current, so its bound keeps the text; then the
    // arrow keys make `row` current, whose bound does not touch the text, and
    // "Set" stores it there.
    void carryFromStrength(int row, const std::string& typed) {
        window->clickRow(List::ListView1, rows::kStrengthRow);
        window->type(Control::SpinEdit1, typed);
        window->arrowTo(List::ListView1, row);
        ASSERT_EQ(currentAttributeRow(), row);
        window->click(Control::Button3);
        ASSERT_EQ(window->value(List::ListView1, row), typed);
    }

    // Pasted text is not filtered, and text the field cannot read as a whole
    // number is not brought into range.
    void pasteAndSet(int row, const std::string& text) {
        window->clickRow(List::ListView1, row);
        window->paste(Control::SpinEdit1, text);
        window->click(Control::Button3);
        ASSERT_EQ(window->value(List::ListView1, row), text);
    }

    // No key gets a skill past 255 (three characters, brought into range on
    // leaving the field), so the program puts the text in.
    void setSkillText(int row, const std::string& text) {
        window->clickRow(List::ListView2, row);
        window->putText(Control::SpinEdit2, text);
        window->click(Control::Button4);
        ASSERT_EQ(window->value(List::ListView2, row), text);
    }
};

struct RefusalCase {
    const char* what;
    std::function<void()> edit;
    const char* message;
};

// The rows are checked in the order the save writes them; the first bad one speaks.
TEST_F(SaveRefusal, ARowThatIsNoNumberOrDoesNotFitStopsTheSaveBeforeTheFile) {
    // Level allows only 0 to 255 because of its header byte, although the row takes more. The save
    // reads pasted text its own way: "$12C" and " 300" both come to 300 and fail only the range
    // check. The last two cases set a later bad row first, to show that order decides which
    // message appears.
    const std::vector<RefusalCase> cases = {
        {"typed text that is no number", [&] { setRow(List::ListView1, rows::kGoldRow, "12-3"); },
         "'12-3' ist kein gültiger Integerwert."},
        {"signs without digits", [&] { setRow(List::ListView1, rows::kEnergyRow, "+-5"); },
         "'+-5' ist kein gültiger Integerwert."},
        {"skill text that is no number", [&] { setRow(List::ListView2, 4, "1-1"); },
         "'1-1' ist kein gültiger Integerwert."},
        {"Life past 16 bits", [&] { carryFromStrength(rows::kLifeRow, "70000"); },
         "Life: 70000 is out of range (0 to 65535)"},
        {"Level set past its header byte", [&] { carryFromStrength(rows::kLevelRow, "65536"); },
         "Level: 65536 is out of range (0 to 255)"},
        {"Level pasted as hex past its byte", [&] { pasteAndSet(rows::kLevelRow, "$12C"); },
         "Level: 300 is out of range (0 to 255)"},
        {"Level pasted after a space past its byte", [&] { pasteAndSet(rows::kLevelRow, " 300"); },
         "Level: 300 is out of range (0 to 255)"},
        {"skill past a byte", [&] { setSkillText(2, "256"); },
         "Skill 3 (Inner Sight): 256 is out of range (0 to 255)"},
        {"Life is checked before Gold",
         [&] {
             setRow(List::ListView1, rows::kGoldRow, "1-");
             carryFromStrength(rows::kLifeRow, "70000");
         },
         "Life: 70000 is out of range (0 to 65535)"},
        {"Strength is checked before the skills",
         [&] {
             setSkillText(2, "256");
             setRow(List::ListView1, rows::kStrengthRow, "--");
         },
         "'--' ist kein gültiger Integerwert."},
    };
    for (const RefusalCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Drains the previous case's messages.
        errorTexts();
        const CharacterFileBuilder file;
        const std::string path = open(file);
        c.edit();
        ASSERT_EQ(errorTexts(), std::vector<std::string>{});
        ASSERT_TRUE(window->enabled(Control::Update1));
        window->click(Control::Update1);
        EXPECT_EQ(errorTexts(), std::vector<std::string>{c.message});
        // A refused save leaves the file's bytes unchanged and keeps Update1 enabled for another
        // try.
        EXPECT_EQ(readFileBytes(path), file.bytes());
        EXPECT_TRUE(window->enabled(Control::Update1));
    }
}

// The message for any save refused because the file changed on disk.
const std::string kChanged = "The character file has changed since it was opened; open it again.";

// "Save All" never undoes what the game (or a second editor) wrote since the
// editor last saw the file.
class SaveTrust : public BehaviourTable {
  public:
    // Both presence bytes are 0xFF, and the file is written once at the fixture's default path.
    const CharacterFileBuilder file =
        CharacterFileBuilder().statPresence(0xFF).wealthPresence(0xFF);
    const std::string path = write(file);
};

// Two saves in a row succeed, so each save becomes the new baseline. A write by another program
// between saves, here skill 7 set to 42, makes the next save refuse: the file keeps that write and
// Update1 stays enabled.
TEST_F(SaveTrust, SaveEditSaveWorksAndAGameSaveInBetweenIsRefused) {
    openPath(path);
    setRow(List::ListView1, rows::kStrengthRow, "11");
    window->click(Control::Update1);
    setRow(List::ListView1, rows::kStrengthRow, "22");
    window->click(Control::Update1);
    ASSERT_EQ(errorTexts(), std::vector<std::string>{});
    // Only the last strength reaches the file.
    EXPECT_EQ(readFileBytes(path), CharacterFileBuilder(file).strength(22).bytes());

    // The game saves a new skill value; the editor's next save would undo it.
    const auto byGame = CharacterFileBuilder(file).strength(22).skill(7, 42).bytes();
    testsupport::writeFileBytes(path, byGame);
    setRow(List::ListView1, rows::kStrengthRow, "33");
    window->click(Control::Update1);
    EXPECT_EQ(errorTexts(), std::vector<std::string>{kChanged});
    EXPECT_EQ(readFileBytes(path), byGame);
    EXPECT_TRUE(window->enabled(Control::Update1));
}

// Flipping the lowest bit at any offset the editor reads, from the name to the last skill, makes
// the save refuse and leaves the file as changed. Flips at 0, 100, 561 and 564, which it does not
// read, are kept through a successful save.
TEST_F(SaveTrust, EveryPlaceTheEditorReadsCountsAndOtherBytesAreKept) {
    const struct {
        const char* place;
        std::size_t offset;
    } places[] = {{"name", 8},       {"level byte", 36},    {"stat presence", 562},
                  {"strength", 565}, {"life", 589 + 4 * 2}, {"last skill", 660}};
    for (const auto& [place, offset] : places) {
        SCOPED_TRACE(place);
        errorTexts();
        // Rewrites the clean file, because the previous round left it changed.
        write(file);
        openPath(path);
        setRow(List::ListView1, rows::kStrengthRow, "5");
        auto changed = file.bytes();
        changed[offset] ^= 0x01;
        testsupport::writeFileBytes(path, changed);
        window->click(Control::Update1);
        EXPECT_EQ(errorTexts(), std::vector<std::string>{kChanged});
        EXPECT_EQ(readFileBytes(path), changed);
    }

    errorTexts();
    write(file);
    openPath(path);
    setRow(List::ListView1, rows::kStrengthRow, "5");
    auto elsewhere = file.bytes();
    for (std::size_t offset : {0, 100, 561, 564}) elsewhere[offset] ^= 0x01;
    testsupport::writeFileBytes(path, elsewhere);
    window->click(Control::Update1);
    EXPECT_EQ(errorTexts(), std::vector<std::string>{});
    auto expected = CharacterFileBuilder(file).strength(5).bytes();
    for (std::size_t offset : {0, 100, 561, 564}) expected[offset] ^= 0x01;
    EXPECT_EQ(readFileBytes(path), expected);
}

TEST_F(BehaviourTable, SaveAllLeavesABackupOfTheFileAsItWas) {
    // The backups go under a scratch data home, where backupsOf finds them by the file's name.
    const testsupport::ScratchDataHome dataHome;
    const CharacterFileBuilder file;
    open(file, "trust.chr");
    setRow(List::ListView1, rows::kStrengthRow, "9");
    window->click(Control::Update1);
    ASSERT_EQ(errorTexts(), std::vector<std::string>{});
    // The backup, beside the file that records where it was taken from.
    const std::filesystem::path backups = dataHome.backupsOf("trust.chr");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(backups))
        names.push_back(entry.path().filename().string());
    // After sorting, the backup comes first, because its name is a prefix of the ".origin" file's
    // name. The backup must hold the bytes from before the save.
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1], names[0] + ".origin");
    EXPECT_EQ(readFileBytes((backups / names[0]).string()), file.bytes());
}

}  // namespace
}  // namespace tables
