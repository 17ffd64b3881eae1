/*
 * Checks that an open which fails leaves the previously open character, its edits and the window
 * exactly as they were, and shows only that failure's message. The failures are a missing file, a
 * file ending too early and two unlisted layout bytes. After each failure a save must still write
 * the first file with both the earlier and the new edits. It must leave the other file's bytes
 * alone. A second test checks that a file chooser returning nothing changes nothing.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "rows/edited_rows.h"
#include "session_fixture.h"

namespace {

using testsupport::CharacterFileBuilder;
using testsupport::readFileBytes;

// editedBefore picks whether unsaved edits exist at the failed open or only a row was clicked;
// message is the one text expected in shown.
struct FailedOpenCase {
    const char* what;
    std::optional<CharacterFileBuilder> file;  // nullopt: no file at that path
    bool editedBefore;
    const char* message;
};

using FailedOpen = SessionTest;

TEST_F(FailedOpen, LeavesThePreviousCharacterOpenWithItsEditsAndStillSavable) {
    const std::vector<FailedOpenCase> cases = {
        {"missing file", std::nullopt, true, "Datei nicht gefunden."},
        {"file ending inside the skills",
         CharacterFileBuilder().size(CharacterFileBuilder().layout().end - 1), false,
         "Lesen nach Dateiende (EOF)"},
        {"unlisted wealth presence", CharacterFileBuilder().wealthPresence(0x12), true,
         "Unknown character file layout: the byte at offset 563 is 0x12."},
        {"unlisted stat presence", CharacterFileBuilder().statPresence(0xEE), false,
         "Unknown character file layout: the byte at offset 562 is 0xEE."},
    };
    // Each case starts from a freshly written first.chr, so no case depends on what an earlier one
    // saved.
    for (const FailedOpenCase& c : cases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        CharacterFileBuilder first;
        first.name("First").classByte(3).dexterity(25).vitality(30).skill(3, 8);
        const std::string firstPath = write(first, "first.chr");
        open(firstPath);
        if (c.editedBefore) {
            setAttribute(rows::kStrengthRow, "1000");
            setSkill(3, "42");
            pick(form.ComboBox3, 2);
            ASSERT_TRUE(form.Update1->isEnabled());
        } else {
            clickRow(form.ListView1, rows::kVitalityRow);
            ASSERT_EQ(form.SpinEdit1->text(), "30");
            ASSERT_FALSE(form.Update1->isEnabled());
        }
        // The window and the in-memory image are both captured, so the failed open must leave the
        // widgets and the data unchanged.
        const std::vector<std::string> before = windowState();
        const charfile::CharacterImage imageBefore = FormAccess::image(form);

        const std::string otherPath = dir.file("other.chr");
        if (c.file)
            c.file->writeTo(otherPath);
        open(otherPath);
        EXPECT_EQ(shown, QStringList({QString::fromUtf8(c.message)}));
        EXPECT_EQ(windowState(), before);
        EXPECT_TRUE(FormAccess::image(form) == imageBefore);

        setAttribute(rows::kDexterityRow, "55");
        save();
        // The save itself adds no message to the one from the failed open.
        EXPECT_EQ(shown.size(), 1);
        // The expected file is the first one plus every edit kept from before the failed open and
        // the new dexterity 55.
        CharacterFileBuilder saved = first;
        if (c.editedBefore)
            saved.difficultyByte(16).strength(1000);
        saved.dexterity(55);
        if (c.editedBefore)
            saved.skill(3, 42);
        EXPECT_EQ(readFileBytes(firstPath), saved.bytes());
        if (c.file) {
            EXPECT_EQ(readFileBytes(otherPath), c.file->bytes());
        }
        // Removed so no file from one case is left at that path for the next.
        std::remove(otherPath.c_str());
    }
}

TEST_F(FailedOpen, CancellingTheDialogChangesNothing) {
    open(write(CharacterFileBuilder().vitality(30)));
    clickRow(form.ListView1, rows::kVitalityRow);
    const std::vector<std::string> before = windowState();
    // A chooser returning nullopt acts as a cancelled dialog.
    form.setFileChooser([] { return std::nullopt; });
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    EXPECT_EQ(windowState(), before);
    EXPECT_EQ(shown, QStringList());
}

}  // namespace
