/*
 * Opens built character files in the window, edits their rows and saves, then compares the file's
 * bytes with what the builder makes for the expected values. Each pair from kListedStatPresence
 * and kListedWealthPresence decides which optional slots exist; rows with no slot show None and
 * are left unedited. kRead and kSaved differ in every field, so a value written to the wrong
 * place, or not written, changes the bytes. Further tests check that re-picking a shown choice
 * changes nothing, that each choice writes its code only when picked, and that a choice the file
 * cannot show is left empty.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "rows/edited_rows.h"
#include "session_fixture.h"

namespace {

using testsupport::BuiltLayout;
using testsupport::CharacterFileBuilder;
using testsupport::readFileBytes;

// Gives each layout pair its own name with two hex digits each, e.g. stat 3 and wealth 10 give
// stat-03-wealth-0A.chr; the 21 characters and terminator fit in 32.
std::string pairName(std::uint8_t stat, std::uint8_t wealth) {
    char name[32];
    std::snprintf(name, sizeof name, "stat-%02X-wealth-%02X.chr", stat, wealth);
    return name;
}

// The thirteen numbers behind the attribute rows.
struct Numbers {
    std::uint16_t level;
    std::int32_t experience, strength, energy, dexterity, vitality;
    std::uint16_t life, mana, stamina;
    std::int32_t gold, stash, statPoints, skillPoints;
};

// kRead holds -1 and the smallest int32, so signed display is checked: energy must show as
// -2147483648.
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
// kSaved reaches the edges too: life 65535 is the top of its 16 bits, and energy and skill points
// are 0.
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
    // layout() reports the slots for the presence bytes already set, so presence must be set
    // before put is called.
    const BuiltLayout layout = file.layout();
    file.levelWord(n.level).strength(n.strength).energy(n.energy).dexterity(n.dexterity);
    file.vitality(n.vitality);
    // An absent slot is not written, just as its row shows None and is never edited.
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
    CharacterFileBuilder file;
    file.statPresence(stat)
        .wealthPresence(wealth)
        .name("J\xF6rg")
        .statusByte(4)
        .difficultyByte(9)
        .classByte(1)
        .levelByte(7);
    put(file, kRead);
    // Skill i gets 3 * i, so skill 0 holds 0 and skill 29 holds 87, as the test checks.
    for (std::size_t i = 0; i < 30; ++i) file.skill(i, static_cast<std::uint8_t>(3 * i));
    return file;
}

// Rows whose slot the layout lacks are expected to show the literal None.
QString shownOrNone(bool present, const char* value) {
    return present ? QString::fromUtf8(value) : QStringLiteral("None");
}

struct Edit {
    // row is one of the rows constants; typed is the exact text set into it.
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

using OpenEditSave = SessionTest;

TEST_F(OpenEditSave, EveryListedLayoutShowsItsRowsAndSavesEveryEditInPlace) {
    for (const std::uint8_t stat : testsupport::kListedStatPresence) {
        for (const std::uint8_t wealth : testsupport::kListedWealthPresence) {
            const std::string name = pairName(stat, wealth);
            SCOPED_TRACE(name);
            const CharacterFileBuilder file = character(stat, wealth);
            const BuiltLayout layout = file.layout();
            const std::string path = write(file, name);
            open(path);

            ASSERT_EQ(FormAccess::currentFileName(form), QString::fromStdString(path));
            EXPECT_EQ(form.Edit2->text(), QStringLiteral("J\u00F6rg"));
            // With status 4, difficulty 9 and class 1 from character(), each of the three choices
            // shows its second entry.
            EXPECT_EQ(form.ComboBox2->currentIndex(), 1);
            EXPECT_EQ(form.ComboBox3->currentIndex(), 1);
            EXPECT_EQ(form.ComboBox4->currentIndex(), 1);
            EXPECT_EQ(attributeValues(),
                      QStringList({"40", shownOrNone(layout.experienceSlot.has_value(), "123456"),
                                   "-1", "-2147483648", "25", "30", "300", "200", "150",
                                   shownOrNone(layout.goldSlot.has_value(), "7777"),
                                   shownOrNone(layout.stashSlot.has_value(), "-8888"),
                                   shownOrNone(layout.statPointsSlot.has_value(), "5"),
                                   shownOrNone(layout.skillPointsSlot.has_value(), "6")}));
            // The skill captions follow the class: class byte 1 names the first skill row Fire
            // Bolt.
            EXPECT_EQ(form.ListView2->topLevelItem(0)->text(0), "Fire Bolt");
            EXPECT_EQ(skill(0), "0");
            EXPECT_EQ(skill(29), "87");
            // Opening leaves Update1 disabled; picking a choice enables it, as the next test
            // asserts.
            EXPECT_FALSE(form.Update1->isEnabled());

            for (const Edit& edit : kEdits) {
                // Rows showing None have no slot and are skipped, so the absent slots' bytes stay
                // as built.
                if (attribute(edit.row) != "None")
                    setAttribute(edit.row, QString::fromUtf8(edit.typed));
            }
            // Skill 0 lies inside the wealth block unless all three wealth values are there.
            setSkill(0, "99");
            setSkill(29, "250");
            // Setting a row keeps the typed text as it is, plus sign included.
            EXPECT_EQ(attribute(rows::kLevelRow), "+41");
            // Before the save the file must still equal the built bytes: editing rows writes
            // nothing to disk.
            EXPECT_EQ(readFileBytes(path), file.bytes()) << "Set changes only the rows";
            save();

            // The expected bytes are the original file with the level byte set to 41 as well as
            // the word, kSaved put in the same region order, and the two skills.
            CharacterFileBuilder saved = file;
            saved.levelByte(41);
            put(saved, kSaved);
            saved.skill(0, 99).skill(29, 250);
            EXPECT_EQ(readFileBytes(path), saved.bytes());
            // Saving disables Update1 again.
            EXPECT_FALSE(form.Update1->isEnabled());
            EXPECT_EQ(shown, QStringList());
        }
    }
}

TEST_F(OpenEditSave, RepickingTheShownClassAndSavingLeavesEveryListedLayoutAsItWas) {
    for (const std::uint8_t stat : testsupport::kListedStatPresence) {
        for (const std::uint8_t wealth : testsupport::kListedWealthPresence) {
            const std::string name = pairName(stat, wealth);
            SCOPED_TRACE(name);
            // Status 0 and difficulty 3 are bytes that no choice writes back.
            CharacterFileBuilder file = character(stat, wealth);
            // Class byte 2 shows at index 2 and is re-picked there, so the save writes 2 over 2;
            // status and difficulty are not picked and keep 0 and 3.
            file.statusByte(0).difficultyByte(3).classByte(2);
            const std::string path = write(file, name);
            open(path);
            pick(form.ComboBox2, 2);
            ASSERT_TRUE(form.Update1->isEnabled());
            save();
            EXPECT_EQ(readFileBytes(path), file.bytes());
            EXPECT_FALSE(form.Update1->isEnabled());
        }
    }
    EXPECT_EQ(shown, QStringList());
}

struct ChoiceCase {
    const char* what;
    // The three bytes put into the file before it is opened.
    std::uint8_t status, difficulty, classByte;
    // The indexes each choice must show after opening; -1 means empty.
    int shownProfi, shownDifficulty, shownClass;
    QComboBox* qtui::Form1Window::*picked;  // nullptr: no choice picked
    int index;
    // The bytes expected after the save.
    std::uint8_t savedStatus, savedDifficulty, savedClass;
};

TEST_F(OpenEditSave, AChoiceWritesItsCodeOnlyWhenPicked) {
    // For example, "No over status 0" shows ComboBox4 at index 0, and picking index 0 again still
    // saves status 8, while with nothing picked status 0 stays 0. Difficulties 3, 15 and 20 show
    // as 0, 1 and 2 and, once picked, are saved as 0, 5 and 16.
    const std::vector<ChoiceCase> cases = {
        {"nothing picked", 0, 3, 7, 0, 0, -1, nullptr, 0, 0, 3, 7},
        {"nothing picked, unlisted status", 12, 200, 4, -1, 2, 4, nullptr, 0, 12, 200, 4},
        {"No over status 0", 0, 3, 7, 0, 0, -1, &qtui::Form1Window::ComboBox4, 0, 8, 3, 7},
        {"Yes over status 12", 12, 3, 7, -1, 0, -1, &qtui::Form1Window::ComboBox4, 1, 4, 3, 7},
        {"Normal over difficulty 3", 0, 3, 7, 0, 0, -1, &qtui::Form1Window::ComboBox3, 0, 0, 0, 7},
        {"Nightmare over difficulty 15", 0, 15, 7, 0, 1, -1, &qtui::Form1Window::ComboBox3, 1, 0, 5,
         7},
        {"Hell over difficulty 20", 0, 20, 7, 0, 2, -1, &qtui::Form1Window::ComboBox3, 2, 0, 16, 7},
        {"Paladin over class byte 7", 8, 3, 7, 0, 0, -1, &qtui::Form1Window::ComboBox2, 3, 8, 3, 3},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.what);
        CharacterFileBuilder file;
        file.statusByte(c.status).difficultyByte(c.difficulty).classByte(c.classByte);
        const std::string path = write(file);
        open(path);
        EXPECT_EQ(form.ComboBox4->currentIndex(), c.shownProfi);
        EXPECT_EQ(form.ComboBox3->currentIndex(), c.shownDifficulty);
        EXPECT_EQ(form.ComboBox2->currentIndex(), c.shownClass);
        if (c.picked)
            pick(form.*c.picked, c.index);
        // Strength is set in every case, so every save also writes a row and the expected bytes
        // include strength 1000.
        setAttribute(rows::kStrengthRow, "1000");
        save();
        CharacterFileBuilder saved = file;
        saved.statusByte(c.savedStatus)
            .difficultyByte(c.savedDifficulty)
            .classByte(c.savedClass)
            .strength(1000);
        EXPECT_EQ(readFileBytes(path), saved.bytes());
    }
    EXPECT_EQ(shown, QStringList());
}

TEST_F(OpenEditSave, AChoiceTheFileCannotShowIsEmptyNotTheLastCharactersOne) {
    // The first file shows Yes and a class, so a selection left over from it would be visible
    // after the second open.
    open(write(CharacterFileBuilder().statusByte(4).classByte(3), "paladin.chr"));
    ASSERT_EQ(form.ComboBox4->currentText(), "Yes");
    // Status 12 and class byte 6 have no entries, so both choices must become -1 rather than keep
    // the first file's entries.
    open(write(CharacterFileBuilder().statusByte(12).classByte(6), "odd.chr"));
    EXPECT_EQ(form.ComboBox4->currentIndex(), -1);
    EXPECT_EQ(form.ComboBox2->currentIndex(), -1);
    EXPECT_EQ(form.ListView2->topLevelItem(0)->text(0), "Sacrifice")
        << "no class shown: the captions stay as they were";
}

}  // namespace
