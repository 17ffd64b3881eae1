// "Save All" never undoes what the game (or a second editor) wrote since the
// editor last saw the file, and "Open..." on anything but a regular file is
// refused at once, keeping the character that is open.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "rows/edited_rows.h"
#include "session_fixture.h"

using testsupport::CharacterFileBuilder;
using testsupport::readFileBytes;
using testsupport::writeFileBytes;

namespace {

// The message a refused save shows when the file on disk no longer matches what the editor read.
const QString kChanged =
    QStringLiteral("The character file has changed since it was opened; open it again.");

// The file is written at construction, with both presence bytes set to 0xFF; `path` can use
// write() here because the temporary folder belongs to the base class and is constructed first.
class SaveTrust : public SessionTest {
  protected:
    const CharacterFileBuilder file =
        CharacterFileBuilder().statPresence(0xFF).wealthPresence(0xFF);
    const std::string path = write(file);
};

TEST_F(SaveTrust, SaveEditSaveWorksAndAGameSaveInBetweenIsRefused) {
    open(path);
    setAttribute(rows::kStrengthRow, "11");
    save();
    setAttribute(rows::kStrengthRow, "22");
    save();
    ASSERT_EQ(shown, QStringList());
    EXPECT_EQ(readFileBytes(path), CharacterFileBuilder(file).strength(22).bytes());

    // The game saves a new skill value; the editor's next save would undo it.
    const auto byGame = CharacterFileBuilder(file).strength(22).skill(7, 42).bytes();
    // Writing the file behind the editor's back, after two saves that worked, must make the third
    // save refused while the game's bytes and the enabled Update1 stay.
    writeFileBytes(path, byGame);
    setAttribute(rows::kStrengthRow, "33");
    save();
    EXPECT_EQ(shown, QStringList{kChanged});
    EXPECT_EQ(readFileBytes(path), byGame);
    EXPECT_TRUE(form.Update1->isEnabled());
}

// Each offset is a byte the editor reads; flipping its lowest bit before saving must refuse the
// save and leave the changed file untouched. Life is at 589 + 4 * 2 = 597.
TEST_F(SaveTrust, EveryPlaceTheEditorReadsCountsAndOtherBytesAreKept) {
    const struct {
        const char* place;
        std::size_t offset;
    } places[] = {{"name", 8},       {"level byte", 36},    {"stat presence", 562},
                  {"strength", 565}, {"life", 589 + 4 * 2}, {"last skill", 660}};
    for (const auto& [place, offset] : places) {
        SCOPED_TRACE(place);
        shown.clear();
        // Rewrites the unchanged file under the default name, that is at `path`, so each place
        // starts from the same bytes.
        write(file);
        open(path);
        setAttribute(rows::kStrengthRow, "5");
        auto changed = file.bytes();
        changed[offset] ^= 0x01;
        writeFileBytes(path, changed);
        save();
        EXPECT_EQ(shown, QStringList{kChanged});
        EXPECT_EQ(readFileBytes(path), changed);
    }

    shown.clear();
    write(file);
    open(path);
    setAttribute(rows::kStrengthRow, "5");
    auto elsewhere = file.bytes();
    // Offsets 0, 100, 561 and 564 are not read by the editor, so changing them does not refuse the
    // save, and the saved file keeps the flipped bytes beside the new strength.
    for (std::size_t offset : {0, 100, 561, 564}) elsewhere[offset] ^= 0x01;
    writeFileBytes(path, elsewhere);
    save();
    EXPECT_EQ(shown, QStringList());
    auto expected = CharacterFileBuilder(file).strength(5).bytes();
    for (std::size_t offset : {0, 100, 561, 564}) expected[offset] ^= 0x01;
    EXPECT_EQ(readFileBytes(path), expected);
}

TEST_F(SaveTrust, OpeningAPipeIsRefusedAtOnceAndKeepsTheEditsOfTheOpenCharacter) {
    open(path);
    setAttribute(rows::kStrengthRow, "77");
    const std::string pipe = dir.file("pipe.chr");
    // mkfifo creates a named pipe; together with the /dev/zero character device it covers two
    // kinds of file that are not regular files.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& other : {pipe, std::string("/dev/zero")}) {
        SCOPED_TRACE(other);
        shown.clear();
        open(other);
        EXPECT_EQ(shown, QStringList{QStringLiteral("Dateizugriff verweigert.")});
        // The refused opens keep the open character's unsaved edit, so the later save still writes
        // strength 77.
        EXPECT_EQ(attribute(rows::kStrengthRow), QStringLiteral("77"));
        EXPECT_TRUE(form.Update1->isEnabled());
    }
    shown.clear();
    save();
    EXPECT_EQ(shown, QStringList());
    EXPECT_EQ(readFileBytes(path), CharacterFileBuilder(file).strength(77).bytes());
}

TEST_F(SaveTrust, SaveAllLeavesABackupOfTheFileAsItWas) {
    const std::filesystem::path backups = qEnvironmentVariable("XDG_DATA_HOME").toStdString() +
                                          "/duskmarrow-editor/backups/" + "trust.chr";
    const std::string named = write(file, "trust.chr");
    // The backup folder is emptied first, so only the backup of this save is counted.
    std::filesystem::remove_all(backups);
    open(named);
    setAttribute(rows::kStrengthRow, "9");
    save();
    ASSERT_EQ(shown, QStringList());
    // The backup, beside the file that records where it was taken from.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(backups))
        names.push_back(entry.path().filename().string());
    // After sorting, the backup's name comes before its ".origin" companion, which is one name
    // plus that suffix.
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1], names[0] + ".origin");
    EXPECT_EQ(readFileBytes((backups / names[0]).string()), file.bytes());
}

}  // namespace
