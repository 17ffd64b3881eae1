// What "Open..." shows, and what a failed or cancelled open keeps.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "behaviour_table.h"
#include "form_test_access.h"
#include "rows/attribute_rows.h"
#include "special_files.h"

namespace tables {
namespace {

// What an open shows, by the presence bytes and the bytes behind the choices.
struct OpenCase {
    // The presence bytes choose which slots exist, and the other three are the bytes behind the
    // three choices.
    std::uint8_t stat, wealth, status, difficulty, klass;
    // The expected values of rows 1, 9, 10, 11 and 12, with "None" where the layout has no slot.
    std::vector<const char*> rows1_9_10_11_12;
    int profi, difficultyItem, classItem;
    const char* firstSkill;
};

// The wealth slots get 101, 102 and 103 in the order experience, gold, stash. The counter steps
// even past a missing slot, so each shown value names its slot: with 0xDF and 0x3F, only
// experience (101) and stat points (11) show. Status 4 shows Yes, while 0 and 8 show No.
// Difficulties 5 and 15 show item 1, and 16 and 200 show item 2.
TEST_F(BehaviourTable, AnOpenShowsEveryRowAndChoiceAndLeavesNothingToSave) {
    const std::vector<OpenCase> cases = {
        {0xCF, 0x1F, 8, 4, 0, {"None", "None", "None", "None", "None"}, 0, 0, 0, "Magic Arrow"},
        {0xDF, 0x3F, 0, 5, 1, {"101", "None", "None", "11", "None"}, 0, 1, 1, "Fire Bolt"},
        {0xEF, 0x5F, 4, 15, 2, {"None", "102", "None", "None", "12"}, 1, 1, 2, "Amplify Damage"},
        {0xFF, 0xDF, 4, 16, 3, {"None", "102", "103", "11", "12"}, 1, 2, 3, "Sacrifice"},
        {0xFF, 0xFF, 8, 200, 4, {"101", "102", "103", "11", "12"}, 0, 2, 4, "Bash"},
    };
    for (const auto& c : cases) {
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
        const auto layout = builder.layout();
        if (layout.statPointsSlot)
            builder.statPoints(11);
        if (layout.skillPointsSlot)
            builder.skillPoints(12);
        std::int32_t wealth = 101;
        for (const auto slot : {layout.experienceSlot, layout.goldSlot, layout.stashSlot}) {
            if (slot)
                builder.wealthSlot(*slot, wealth);
            ++wealth;
        }
        open(builder);
        SCOPED_TRACE(::testing::Message() << "stat " << int(c.stat) << " wealth " << int(c.wealth));
        EXPECT_EQ(errorTexts(), std::vector<std::string>{});
        EXPECT_EQ(window->text(Control::Edit2), "Hero");
        // The level row shows the level word, 300, which is beyond a byte.
        EXPECT_EQ(window->value(List::ListView1, 0), "300");
        // Strength -1 and life 65535 come back exactly as written.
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
        // An open leaves nothing to save, so Update1 stays disabled.
        EXPECT_FALSE(window->enabled(Control::Update1));
    }
}

struct FailedOpenCase {
    const char* what;
    std::optional<CharacterFileBuilder> file;  // nullopt: no file at that path
    bool editedBefore;
    const char* message;
};

// Each case opens first.chr, with or without edits, and then fails to open other.chr. The window,
// the in-memory image and the captions must stay unchanged. A later save must still write
// first.chr with the earlier edits plus a new dexterity.
TEST_F(BehaviourTable, AFailedOpenLeavesThePreviousCharacterOpenWithItsEditsAndStillSavable) {
    const std::vector<FailedOpenCase> cases = {
        {"missing file", std::nullopt, true, "Datei nicht gefunden."},
        {"file ending inside the skills",
         CharacterFileBuilder().size(CharacterFileBuilder().layout().end - 1), false,
         "Lesen nach Dateiende (EOF)"},
        {"file ending at 600", CharacterFileBuilder().size(600), true,
         "Lesen nach Dateiende (EOF)"},
        {"unlisted wealth presence", CharacterFileBuilder().wealthPresence(0x12), true,
         "Unknown character file layout: the byte at offset 563 is 0x12."},
        {"unlisted stat presence", CharacterFileBuilder().statPresence(0xEE), false,
         "Unknown character file layout: the byte at offset 562 is 0xEE."},
    };
    for (const FailedOpenCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Reading the messages drains those left by the previous case.
        errorTexts();
        CharacterFileBuilder first;
        first.name("First").classByte(3).dexterity(25).vitality(30).skill(3, 8);
        const std::string firstPath = write(first, "first.chr");
        openPath(firstPath);
        if (c.editedBefore) {
            // There are three kinds of edit: strength 1000, skill 3 set to 42, and the Hell
            // difficulty, which the save writes as 16.
            setRow(List::ListView1, rows::kStrengthRow, "1000");
            setRow(List::ListView2, 3, "42");
            window->pick(Control::ComboBox3, 2);
            ASSERT_TRUE(window->enabled(Control::Update1));
        } else {
            // Without edits the row is only made current, so the spin field shows 30 and Update1
            // stays disabled.
            window->clickRow(List::ListView1, rows::kVitalityRow);
            ASSERT_EQ(window->text(Control::SpinEdit1), "30");
            ASSERT_FALSE(window->enabled(Control::Update1));
        }
        const std::vector<std::string> before = windowState();
        const charfile::CharacterImage imageBefore =
            editor::TForm1TestAccess::image(window->behaviour());

        const std::string otherPath = dir.file("other.chr");
        if (c.file)
            c.file->writeTo(otherPath);
        openPath(otherPath);
        EXPECT_EQ(errorTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(windowState(), before);
        EXPECT_TRUE(editor::TForm1TestAccess::image(window->behaviour()) == imageBefore);
        // The first file's class 3 captions stay.
        EXPECT_EQ(window->caption(List::ListView2, 0), "Sacrifice");

        // A new edit after the failure shows that saving still works and still targets first.chr.
        setRow(List::ListView1, rows::kDexterityRow, "55");
        window->click(Control::Update1);
        EXPECT_EQ(errorTexts(), std::vector<std::string>{});
        CharacterFileBuilder saved = first;
        if (c.editedBefore)
            saved.difficultyByte(16).strength(1000);
        saved.dexterity(55);
        if (c.editedBefore)
            saved.skill(3, 42);
        EXPECT_EQ(testsupport::readFileBytes(firstPath), saved.bytes());
        if (c.file) {
            // The file that failed to open is never written.
            EXPECT_EQ(testsupport::readFileBytes(otherPath), c.file->bytes());
        }
        // The file is removed so that a later case with no file finds nothing at that path.
        std::remove(otherPath.c_str());
    }
}

// The dialog's answer is queued before Button1 opens it. After the cancel, the window, including
// the current row, is as it was, and no message appears.
TEST_F(BehaviourTable, CancellingTheDialogChangesNothing) {
    open(CharacterFileBuilder().vitality(30));
    window->clickRow(List::ListView1, rows::kVitalityRow);
    const std::vector<std::string> before = windowState();
    window->answerFileDialog(std::nullopt);
    window->click(Control::Button1);
    EXPECT_EQ(windowState(), before);
    EXPECT_EQ(errorTexts(), std::vector<std::string>{});
}

// Every pipe or device path is refused with the access message, while strength 77 stays edited and
// savable. The final save writes only that edit into the first file.
TEST_F(BehaviourTable, OpeningAPipeOrADeviceIsRefusedAtOnceAndKeepsTheEditsOfTheOpenCharacter) {
    const auto file = CharacterFileBuilder().statPresence(0xFF).wealthPresence(0xFF);
    const std::string path = open(file);
    setRow(List::ListView1, rows::kStrengthRow, "77");
    const testsupport::SpecialFiles special(dir);
    for (const std::string& other : special.paths()) {
        SCOPED_TRACE(other);
        openPath(other);
        EXPECT_EQ(errorTexts(), std::vector<std::string>{"Dateizugriff verweigert."});
        EXPECT_EQ(window->value(List::ListView1, rows::kStrengthRow), "77");
        EXPECT_TRUE(window->enabled(Control::Update1));
    }
    window->click(Control::Update1);
    EXPECT_EQ(errorTexts(), std::vector<std::string>{});
    EXPECT_EQ(testsupport::readFileBytes(path), CharacterFileBuilder(file).strength(77).bytes());
}

// Status 12 and class byte 6 map to no item, so both boxes show nothing rather than the paladin's
// Yes and class. With no class shown, the skill captions keep the paladin's.
TEST_F(BehaviourTable, AChoiceTheFileCannotShowIsEmptyNotTheLastCharactersOne) {
    open(CharacterFileBuilder().statusByte(4).classByte(3), "paladin.chr");
    ASSERT_EQ(window->itemIndex(Control::ComboBox4), 1);  // "Yes"
    open(CharacterFileBuilder().statusByte(12).classByte(6), "odd.chr");
    EXPECT_EQ(window->itemIndex(Control::ComboBox4), -1);
    EXPECT_EQ(window->itemIndex(Control::ComboBox2), -1);
    EXPECT_EQ(window->caption(List::ListView2, 0), "Sacrifice")
        << "no class shown: the captions stay as they were";
    EXPECT_EQ(errorTexts(), std::vector<std::string>{});
}

}  // namespace
}  // namespace tables

namespace tables {
namespace {

// Several files handed over at once (a drop, "Open with" on a selection): the
// window holds one character, so the first opens, on the Settings page, and
// one message names the others.
TEST_F(BehaviourTable, OfSeveralFilesHandedOverTheFirstOpensAndOneMessageNamesTheRest) {
    // Only first and second exist. Third is named in the message without being opened.
    const std::string first = write(CharacterFileBuilder().name("First"), "first.chr");
    const std::string second = write(CharacterFileBuilder().name("Second"), "second.chr");
    const std::string third = dir.file("third.chr");
    const std::string opened = "The window holds one character at a time, so \"" + first +
                               "\" was opened and \"" + second + "\"";
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{first, second}, opened + " was not."},
        {{first, second, third}, opened + " and \"" + third + "\" were not."},
    };
    for (const auto& [paths, message] : cases) {
        // Each case gets a fresh window, so the earlier open does not count.
        window = makeFormDriver();
        window->handOver(paths);
        EXPECT_EQ(window->text(Control::Edit2), "First") << paths.size();
        EXPECT_EQ(currentFileName(), first);
        EXPECT_EQ(window->behaviour().PageControl1.activePage(), editor::kSettingsPage);
        EXPECT_EQ(errorTexts(), std::vector<std::string>{message});
    }
}

// The first that cannot be opened: the one message says why, then which were
// not tried.
TEST_F(BehaviourTable, OfSeveralFilesHandedOverAFirstThatFailsIsReportedWithTheRest) {
    // When the first path is missing, its error comes first, then a blank line, then the rest.
    // Nothing is opened, so the name and the current file stay empty.
    const std::string first = dir.file("missing.chr");
    const std::string second = write(CharacterFileBuilder().name("Second"), "second.chr");
    window->handOver({first, second});
    EXPECT_EQ(errorTexts(), std::vector<std::string>{
                                "Datei nicht gefunden.\n\nThe window holds one character at a "
                                "time, so only \"" +
                                first + "\" was tried and \"" + second + "\" was not."});
    EXPECT_EQ(window->text(Control::Edit2), "");
    EXPECT_EQ(currentFileName(), "");
}

}  // namespace
}  // namespace tables
