// The backups of one file listed and put back: newest first with where each
// came from, a restore that picks only the file's own unless told, that backs up
// what it replaces so that a second restore undoes the first, and that makes a
// file gone meanwhile again.
#include "charfile/restore.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "character_file_builder.h"
#include "charfile/backup.h"
#include "charfile/character_file.h"
#include "charfile/errors.h"
#include "immutable_flag.h"
#include "scratch_data_home.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using charfile::BackupEntry;
using charfile::BackupOrigin;
using charfile::CharacterImage;
using testsupport::CharacterFileBuilder;
using testsupport::readFileBytes;
using testsupport::writeFileBytes;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Each test gets a scratch data home and two files named hero.chr in different folders, built from
// the same bytes; backups are kept by name, so both files' backups land in `folder`.
class Restore : public ::testing::Test {
  protected:
    // Saves the file with its first skill set to `skill`; returns the bytes it had.
    Bytes saveWithSkill(const std::string& file, std::uint8_t skill) {
        // The bytes are read before the save, so the returned bytes are the ones the save's own
        // backup holds, as later tests compare.
        const Bytes before = readFileBytes(file);
        CharacterImage image = charfile::ReadCharacter(file);
        image.SkillBlock[0] = skill;
        charfile::SaveCharacter(file, image);
        return before;
    }

    // Counts every backup listed for `path`, including those taken from the other file of the same
    // name.
    std::size_t backupCount() const { return charfile::ListBackups(path).size(); }

    // Turns the step's outcome into text, "none" when it returns and the exception's message when
    // it throws, so tests compare whole error messages.
    template <typename Step>
    static std::string failureOf(Step step) {
        try {
            step();
            return "none";
        } catch (const std::exception& error) {
            return error.what();
        }
    }

    // Members are built in declaration order: the data home and folders come before `builder`, and
    // `builder` before `original`, `path`, `other` and `folder`, which use them.
    const testsupport::ScratchDataHome dataHome;
    const testsupport::TempDir dir;
    const testsupport::TempDir elsewhere;
    const CharacterFileBuilder builder;
    const Bytes original = builder.bytes();
    const std::string path = builder.writeTo(dir.file("hero.chr"));
    const std::string other = builder.writeTo(elsewhere.file("hero.chr"));
    const std::string folder = dataHome.backupsOf("hero.chr");
};

TEST_F(Restore, ListsEveryBackupOfTheNameNewestFirstWithItsOrigin) {
    // Nothing has been saved yet, so there is no backup.
    EXPECT_TRUE(charfile::ListBackups(path).empty());
    // Each save backs the file up first: one backup is taken from `path` and one from `other`.
    saveWithSkill(path, 1);
    saveWithSkill(other, 2);
    // A copy put there by hand records nothing; anything else is not a backup.
    writeFileBytes(folder + "/20000101T000000Z", {1, 2, 3});
    writeFileBytes(folder + "/notes.txt", {1});
    const auto listed = charfile::ListBackups(path);
    // Newest first: other's save, path's save, then the hand-made one dated 2000.
    ASSERT_EQ(listed.size(), 3u);
    // Seen from `path`, the newest backup has the same name but came from the other file.
    EXPECT_EQ(listed[0].origin, BackupOrigin::SameName);
    EXPECT_EQ(listed[1].origin, BackupOrigin::ThisFile);
    EXPECT_EQ(listed[1].size, static_cast<std::int64_t>(original.size()));
    // The listed time is read from the backup's name.
    EXPECT_EQ(listed[1].time, *charfile::backupTime(listed[1].name));
    EXPECT_EQ(listed[2].name, "20000101T000000Z");
    // 946684800 is the count of seconds to 2000-01-01 00:00:00 UTC, the moment the name
    // "20000101T000000Z" gives.
    EXPECT_EQ(listed[2].time, 946684800);
    EXPECT_EQ(listed[2].size, 3);
    EXPECT_EQ(listed[2].origin, BackupOrigin::Unknown);
    // Seen from `other`, the same newest backup is its own.
    EXPECT_EQ(charfile::ListBackups(other)[0].origin, BackupOrigin::ThisFile);

    EXPECT_EQ(charfile::ReadBackupBytes(path, listed[1].name), original);
    EXPECT_EQ(charfile::ReadBackupBytes(path, "20000101T000000Z"), (Bytes{1, 2, 3}));
    // A name that is no backup, an absent one and one that leaves the folder all fail with the
    // same message.
    for (const char* missing : {"notes.txt", "20990101T000000Z", "../hero.chr"})
        EXPECT_EQ(
            failureOf([&] { charfile::ReadBackupBytes(path, missing); }),
            "There is no backup named \"" + std::string(missing) + "\" in \"" + folder + "\".");
}

TEST_F(Restore, PutsBackTheNewestOwnBackupThatDiffersAndASecondRestoreUndoesIt) {
    saveWithSkill(path, 1);
    // The bytes returned are those after the first save, which the second save's backup holds.
    const Bytes afterFirst = saveWithSkill(path, 2);
    const Bytes afterSecond = readFileBytes(path);
    // An unusual mode, checked after the restore to show that the restored file keeps it.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    // With no name, the newest own backup whose bytes differ from the file is put back.
    const BackupEntry first = charfile::RestoreCharacter(path);
    EXPECT_EQ(readFileBytes(path), afterFirst);
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The restore backed up the bytes it replaced, so the newest backup has the size of the file
    // after the second save.
    EXPECT_EQ(charfile::ListBackups(path)[0].size, static_cast<std::int64_t>(afterSecond.size()));

    // The newest own backup is now the one the first restore made, so this restore puts back
    // afterSecond and undoes the first.
    const BackupEntry second = charfile::RestoreCharacter(path);
    EXPECT_NE(second.name, first.name);
    EXPECT_EQ(readFileBytes(path), afterSecond);
    // Two from the saves, one from each restore.
    EXPECT_EQ(backupCount(), 4u);
}

TEST_F(Restore, TakesAnotherFilesOrUnknownBackupOnlyAsNamedAndNeverOneOfAnotherFile) {
    // Only `other` is saved, so `path` has just a same-name backup.
    saveWithSkill(other, 2);
    const std::string others = charfile::ListBackups(path)[0].name;
    const std::string noBackup = "No backup was taken from \"" + path + "\".";
    // With no name given, a backup from another file is never taken.
    EXPECT_EQ(failureOf([&] { charfile::RestoreCharacter(path); }), noBackup);
    // Named, it is still refused, and the message says which file it came from.
    EXPECT_EQ(failureOf([&] { charfile::RestoreCharacter(path, others); }),
              "The backup \"" + others + "\" was taken from \"" + other + "\", not from \"" + path +
                  "\".");
    EXPECT_EQ(failureOf([&] { charfile::RestoreCharacter(path, "20990101T000000Z"); }),
              "There is no backup named \"20990101T000000Z\" in \"" + folder + "\".");

    auto unknown = builder;
    // A character put there by hand, with a different skill, records no origin.
    writeFileBytes(folder + "/20000101T000000Z", unknown.skill(0, 77).bytes());
    // An Unknown backup is not chosen on its own either.
    EXPECT_EQ(failureOf([&] { charfile::RestoreCharacter(path); }), noBackup);
    // Named, it is restored, and the file then holds its bytes.
    EXPECT_EQ(charfile::RestoreCharacter(path, "20000101T000000Z").name, "20000101T000000Z");
    EXPECT_EQ(readFileBytes(path), unknown.bytes());
}

TEST_F(Restore, RefusesABackupThatIsNoCharacterOrNoneThatDiffers) {
    // No save has made the backup folder yet, so it is made here.
    fs::create_directories(folder);
    writeFileBytes(folder + "/20000101T000000Z", {1, 2, 3});
    // Three bytes do not read as a character: the restore is refused and the file stays as it was.
    EXPECT_EQ(failureOf([&] { charfile::RestoreCharacter(path, "20000101T000000Z"); }),
              "The backup \"20000101T000000Z\" is damaged (" + charfile::ioErrorMessage(100) +
                  "); it was not restored.");
    EXPECT_EQ(readFileBytes(path), original);

    saveWithSkill(path, 1);
    // The file is written back to the bytes its only backup holds, so no own backup differs from
    // it.
    writeFileBytes(path, original);
    EXPECT_EQ(failureOf([&] { charfile::RestoreCharacter(path); }),
              "Every backup taken from \"" + path + "\" holds what the file holds now.");
    EXPECT_EQ(readFileBytes(path), original);
}

// What a power cut used to leave (an empty newest backup), a torn one and an
// unreadable one: passed over for the newest good one, each named, refused
// when named, and marked in the list.
TEST_F(Restore, PassesOverDamagedBackupsNamingThemAndRefusesOneNamedOnPurpose) {
    // `good` is what the oldest backup holds.
    const Bytes good = saveWithSkill(path, 1);
    // Two more saves make two more backups; skills 2 and 102 (2 plus each damaged length, 0 and
    // 100) keep every save different from the last.
    for (const Bytes& damaged : {Bytes{}, Bytes(original.begin(), original.begin() + 100)})
        saveWithSkill(path, static_cast<std::uint8_t>(2 + damaged.size()));
    auto listed = charfile::ListBackups(path);
    ASSERT_EQ(listed.size(), 3u);
    // The newest backup is emptied and the next is cut to its first 100 bytes.
    writeFileBytes(folder + "/" + listed[0].name, {});
    writeFileBytes(folder + "/" + listed[1].name, Bytes(original.begin(), original.begin() + 100));
    listed = charfile::ListBackups(path);
    EXPECT_TRUE(listed[0].damaged);
    EXPECT_TRUE(listed[1].damaged);
    EXPECT_FALSE(listed[2].damaged);
    const Bytes now = readFileBytes(path);

    // A damaged backup named on purpose is refused, and the file is untouched.
    EXPECT_EQ(failureOf([&] { charfile::RestoreCharacter(path, listed[0].name); }),
              "The backup \"" + listed[0].name + "\" is damaged (" + charfile::ioErrorMessage(100) +
                  "); it was not restored.");
    EXPECT_EQ(readFileBytes(path), now);

    // Unnamed, the restore passes over both damaged backups, newest first, names them, and puts
    // back the oldest.
    const charfile::RestoredBackup restored = charfile::RestoreCharacter(path);
    EXPECT_EQ(restored.name, listed[2].name);
    ASSERT_EQ(restored.passedOver.size(), 2u);
    EXPECT_EQ(restored.passedOver[0].name, listed[0].name);
    EXPECT_EQ(restored.passedOver[1].name, listed[1].name);
    EXPECT_TRUE(restored.passedOver[0].damaged);
    EXPECT_EQ(readFileBytes(path), good);

    // Emptying every good own backup, the one this restore made included, leaves only damaged
    // ones.
    for (const auto& backup : charfile::ListBackups(path)) {
        if (backup.origin == BackupOrigin::ThisFile && !backup.damaged)
            writeFileBytes(folder + "/" + backup.name, {});
    }
    EXPECT_EQ(failureOf([&] { charfile::RestoreCharacter(path); }),
              "Every backup taken from \"" + path + "\" is damaged; none was restored.");
}

// A backup that lost its tail may still read as a character: its origin
// file's length and checksum tell it, unless that file is of the older form.
TEST_F(Restore, ABackupWhoseBytesDifferFromItsNoteIsDamagedWhereTheNoteRecordsThem) {
    saveWithSkill(path, 1);
    saveWithSkill(path, 2);
    auto listed = charfile::ListBackups(path);
    ASSERT_EQ(listed.size(), 2u);
    const std::string cut = folder + "/" + listed[0].name;
    Bytes bytes = readFileBytes(cut);
    // Cut by 20 bytes, the backup still reads as a character, as the next line checks, so only its
    // origin note can show the damage.
    bytes.resize(bytes.size() - 20);
    writeFileBytes(cut, bytes);
    ASSERT_NO_THROW(charfile::ReadCharacterBytes(bytes));
    listed = charfile::ListBackups(path);
    EXPECT_TRUE(listed[0].damaged);
    EXPECT_FALSE(listed[1].damaged);
    EXPECT_EQ(failureOf([&] { charfile::RestoreCharacter(path, listed[0].name); }),
              "The backup \"" + listed[0].name +
                  "\" is damaged (its bytes are not the ones its origin file records); it was "
                  "not restored.");
    const Bytes now = readFileBytes(path);
    const charfile::RestoredBackup restored = charfile::RestoreCharacter(path);
    // The older intact backup holds the original bytes.
    EXPECT_EQ(restored.name, listed[1].name);
    ASSERT_EQ(restored.passedOver.size(), 1u);
    EXPECT_EQ(restored.passedOver[0].name, listed[0].name);
    EXPECT_EQ(readFileBytes(path), original);

    // A note of the older form (the path alone) proves nothing, and a tail
    // that does not read proves the backup wrong.
    const std::string own = charfile::backupOrigin(path);
    // Each note in turn replaces the cut backup's note; after the restore above, that backup is
    // second in the list, behind the one the restore made.
    const struct {
        std::string note;
        bool damaged;
    } notes[] = {{own, false}, {own + std::string(1, '\0') + "length=661", true}};
    for (const auto& note : notes) {
        writeFileBytes(cut + ".origin", Bytes(note.note.begin(), note.note.end()));
        EXPECT_EQ(charfile::ListBackups(path)[1].damaged, note.damaged) << note.note;
    }
    // Puts back the bytes the file held before the restore above.
    writeFileBytes(path, now);
}

// A folder that takes no new file: the restore writes into the file itself,
// and a file that grew since the backup ends where the backup ends.
TEST_F(Restore, WrittenInPlaceLeavesExactlyTheBackupsBytes) {
    saveWithSkill(path, 1);
    Bytes grown = readFileBytes(path);
    // The file grows by 100 bytes after the save, so the restore must also cut it to the backup's
    // length.
    grown.resize(grown.size() + 100, 0xEE);
    writeFileBytes(path, grown);
    // The inode shows that the restore wrote into the same file and did not replace it.
    const auto inode = testsupport::statusOf(path).st_ino;
    // Sets the flag on the file's folder so it takes no new file; the test is skipped where that
    // cannot be done.
    const testsupport::ImmutableFlag fixed(dir.path().string());
    if (!fixed.isSet())
        GTEST_SKIP() << fixed.refusal();
    charfile::RestoreCharacter(path);
    EXPECT_EQ(testsupport::statusOf(path).st_ino, inode);
    EXPECT_EQ(readFileBytes(path), original);
}

TEST_F(Restore, MakesAFileThatIsGoneFromTheBackupAndBacksUpNothing) {
    const Bytes before = saveWithSkill(path, 1);
    // Only the save's backup exists, and then the file is removed.
    fs::remove(path);
    charfile::RestoreCharacter(path);
    EXPECT_EQ(readFileBytes(path), before);
    // With no file to replace, nothing is backed up, and no other file is left beside the restored
    // one.
    EXPECT_EQ(backupCount(), 1u);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"hero.chr"});
}

TEST_F(Restore, IsRefusedLikeASaveWhileTheFileIsOpenAndWhereOthersMayWriteTheBackups) {
    saveWithSkill(path, 1);
    const Bytes saved = readFileBytes(path);
    {
        // While the file is held open, the restore is refused with the message a save gives.
        const int open = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_NE(open, -1);
        EXPECT_EQ(failureOf([&] { charfile::RestoreCharacter(path); }),
                  "The character file is open in another program (is the game running?); close "
                  "it, then save again.");
        ::close(open);
    }
    EXPECT_EQ(readFileBytes(path), saved);
    // The refused restore changed neither the file nor the backups.
    EXPECT_EQ(backupCount(), 1u);

    // Once any user may write the backup folder, listing and restoring are refused alike, and the
    // file is left as it was.
    fs::permissions(folder, fs::perms::all);
    const std::string unsafe =
        "The backups in \"" + folder + "\" cannot be read: Dateizugriff verweigert.";
    EXPECT_EQ(failureOf([&] { charfile::ListBackups(path); }), unsafe);
    EXPECT_EQ(failureOf([&] { charfile::RestoreCharacter(path); }), unsafe);
    EXPECT_EQ(readFileBytes(path), saved);
}

}  // namespace
