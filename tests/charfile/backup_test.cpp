// The backup every save writes before it changes the file: where it goes, its
// name, how many are kept, and that a backup that cannot be written stops the
// save before the file is touched.
#include "charfile/backup.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>

#include "character_file_builder.h"
#include "charfile/character_file.h"
#include "fault_injector.h"
#include "outcome.h"
#include "scratch_data_home.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using charfile::CharacterImage;
using fileio::Call;
using testsupport::CharacterFileBuilder;
using testsupport::readFileBytes;
using Names = std::vector<std::string>;

namespace {

TEST(BackupFolder, IsUnderTheDataFolderNamedByTheLastPartOfThePath) {
    const testsupport::ScratchDataHome dataHome;
    const struct {
        const char* opened;
        const char* folder;
    } cases[] = {
        {"/saves/hero.chr", "hero.chr"},
        {"hero.chr", "hero.chr"},
        {"../a b/Held.chr", "Held.chr"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(charfile::backupFolderFor(c.opened), dataHome.backupsOf(c.folder)) << c.opened;
}

TEST(BackupName, IsTheSequenceThenTheUtcTimeAndOlderNamesStillRead) {
    EXPECT_EQ(charfile::backupName(1, 1797444902), "000001-20261216T181502Z");
    EXPECT_EQ(charfile::backupName(1234567, 0), "1234567-19700101T000000Z");
    for (const char* name : {"000001-20261216T181502Z", "20261216T181502Z", "20261216T181502Z-2"})
        EXPECT_EQ(charfile::backupTime(name), 1797444902) << name;
    for (const char* other : {"000000-20261216T181502Z", "0000001-20261216T181502Z",
                              "00001-20261216T181502Z", "000001-20261216T181502Z-2"})
        EXPECT_EQ(charfile::backupTime(other), std::nullopt) << other;
    // After every numbered one; names of the older form count as none.
    EXPECT_EQ(charfile::nextSequence({"20991216T181502Z", "notes.txt"}), 1u);
    EXPECT_EQ(charfile::nextSequence({"000009-20001216T181502Z", "000010-19991216T181502Z"}), 11u);
}

// The origin file: the path, a NUL, then the backup's length and CRC-32C,
// whose check value for "123456789" is e3069283.
TEST(BackupNote, HoldsThePathThenTheLengthAndCrc32cOfTheBackup) {
    const std::string digits = "123456789";
    const std::vector<std::uint8_t> bytes(digits.begin(), digits.end());
    EXPECT_EQ(charfile::proofOf(bytes), (charfile::BackupProof{9, 0xE3069283u}));
    EXPECT_EQ(charfile::proofOf({}), (charfile::BackupProof{0, 0}));
    const std::string note = "/a/hero.chr" + std::string(1, '\0') + "length=9 crc32c=e3069283";
    EXPECT_EQ(charfile::noteText("/a/hero.chr", bytes),
              std::vector<std::uint8_t>(note.begin(), note.end()));
}

// Each origin keeps its own newest; a name's sequence orders it, and names of
// the older form, by time and then suffix as numbers, come before.
TEST(BackupsToRemove, KeepsTheNewestOfEachOriginAndOnlyTouchesBackups) {
    Names names;
    for (int second = 12; second < 30; ++second)
        names.push_back("20261216T1815" + std::to_string(second) + "Z");
    for (const char* suffixed :
         {"20261216T181509Z-10", "20261216T181509Z-9", "20261216T181509Z-11"})
        names.push_back(suffixed);
    for (const char* other : {"notes.txt", ".new.1.2", "20261216T181500Z-1", "20261216T181500Z-02",
                              "20261216T181500Z.bak", "2026121T181500Z", "20261216T181500"})
        names.push_back(other);
    const auto one = [](const std::string&) { return std::optional<std::string>("/a/hero.chr"); };
    // 21 backups, the newest just written: the oldest goes, -9 before -10.
    EXPECT_EQ(charfile::backupsToRemove(names, "20261216T181529Z", one),
              Names{"20261216T181509Z-9"});
    // A clock set back: the one just written is the oldest and still stays.
    EXPECT_EQ(charfile::backupsToRemove(names, "20261216T181509Z-9", one),
              Names{"20261216T181509Z-10"});
    EXPECT_EQ(charfile::backupsToRemove(names, "20261216T181529Z", one, 2).size(), 19u);

    // A numbered backup is newer than every name of the older form, even one
    // dated years ahead; other origins and the unknown one keep their own.
    names.push_back("000001-20001216T181502Z");
    EXPECT_EQ(charfile::backupsToRemove(names, "000001-20001216T181502Z", one),
              (Names{"20261216T181509Z-10", "20261216T181509Z-9"}));
    const auto byName = [](const std::string& name) {
        return name.starts_with("000001") || name.ends_with("Z-9") || name.ends_with("Z-10")
                   ? std::optional<std::string>("/b/hero.chr")
               : name.ends_with("Z-11") ? std::nullopt
                                        : std::optional<std::string>("/a/hero.chr");
    };
    EXPECT_EQ(charfile::backupsToRemove(names, "000001-20001216T181502Z", byName, 2),
              (Names{"20261216T181527Z", "20261216T181526Z", "20261216T181525Z", "20261216T181524Z",
                     "20261216T181523Z", "20261216T181522Z", "20261216T181521Z", "20261216T181520Z",
                     "20261216T181519Z", "20261216T181518Z", "20261216T181517Z", "20261216T181516Z",
                     "20261216T181515Z", "20261216T181514Z", "20261216T181513Z", "20261216T181512Z",
                     "20261216T181509Z-9"}));
}

class BackupOfSave : public ::testing::Test {
  protected:
    void SetUp() override {
        builder.writeTo(path);
        CharacterImage read;
        ASSERT_EQ(testsupport::readOutcome(path, &read), "read");
        image = read;
    }

    CharacterImage edit(CharacterImage from, std::uint8_t skill) {
        from.SkillBlock[0] = skill;
        return from;
    }

    // Without the origin file beside each backup.
    Names backups() const {
        Names names = testsupport::namesIn(folder);
        std::erase_if(names, [](const std::string& name) { return name.ends_with(".origin"); });
        return names;
    }

    const testsupport::ScratchDataHome dataHome;
    const testsupport::TempDir dir;
    const std::string path = dir.file("hero.chr");
    const std::string folder = dataHome.backupsOf("hero.chr");
    const CharacterFileBuilder builder;
    CharacterImage image;
};

mode_t modeOf(const std::string& path) {
    return testsupport::statusOf(path).st_mode & 07777;
}

TEST_F(BackupOfSave, HoldsTheBytesBeforeTheSaveInPrivateFoldersAndFiles) {
    image = charfile::SaveCharacter(path, edit(image, 1));
    const auto afterFirst = readFileBytes(path);
    charfile::SaveCharacter(path, edit(image, 2));

    const Names names = backups();
    ASSERT_EQ(names.size(), 2u);
    // Numbered in the order of the saves, whatever second each fell in.
    EXPECT_EQ(names[0].substr(0, 7), "000001-");
    EXPECT_EQ(names[1].substr(0, 7), "000002-");
    EXPECT_LE(*charfile::backupTime(names[0]), *charfile::backupTime(names[1]));
    EXPECT_EQ(readFileBytes(folder + "/" + names[0]), builder.bytes());
    EXPECT_EQ(readFileBytes(folder + "/" + names[1]), afterFirst);
    for (const std::string& level : {dataHome.path() + "/duskmarrow-editor",
                                     dataHome.path() + "/duskmarrow-editor/backups", folder})
        EXPECT_EQ(modeOf(level), 0700u) << level;
    EXPECT_EQ(modeOf(folder + "/" + names[0]), 0600u);
    EXPECT_EQ(dir.entries(), Names{"hero.chr"});
}

TEST_F(BackupOfSave, KeepsTheNewestTwentyAndLeavesOtherFilesAlone) {
    fs::create_directories(folder);
    testsupport::writeFileBytes(folder + "/notes.txt", {1});
    testsupport::writeFileBytes(folder + "/20000101T000000Z", {2});  // older than any save
    const std::string origin = charfile::backupOrigin(path);
    testsupport::writeFileBytes(folder + "/20000101T000000Z.origin",
                                {origin.begin(), origin.end()});
    for (std::uint8_t i = 0; i < 25; ++i) image = charfile::SaveCharacter(path, edit(image, i));
    const Names names = backups();
    EXPECT_EQ(names.size(), 21u);
    EXPECT_EQ(names.back(), "notes.txt");
    EXPECT_EQ(names.front().find("20000101"), std::string::npos);
    // The newest, by its sequence, holds the bytes before the last save.
    const std::string newest = charfile::backupsNewestFirst(names).front();
    auto beforeLast = builder;
    EXPECT_EQ(readFileBytes(folder + "/" + newest), beforeLast.skill(0, 23).bytes());
}

TEST_F(BackupOfSave, ThatCannotBeWrittenStopsTheSaveBeforeTheFileIsTouched) {
    fs::create_directories(dataHome.path());
    testsupport::writeFileBytes(dataHome.path() + "/duskmarrow-editor", {});  // not a folder
    EXPECT_EQ(testsupport::saveOutcome(path, edit(image, 9)), testsupport::noBackup(folder, 3));
    EXPECT_EQ(readFileBytes(path), builder.bytes());
    EXPECT_EQ(dir.entries(), Names{"hero.chr"});
}

TEST_F(BackupOfSave, FailingHalfWayLeavesNoBackupAndNoHiddenFile) {
    charfile::SaveCharacter(path, image);  // makes the folder
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed" : "hidden");
        for (const auto& name : backups()) fs::remove(folder + "/" + name);
        testsupport::FaultInjector faults;
        if (!unnamed)
            faults.fail(Call::CreateTemp, 0, testsupport::failWith(EOPNOTSUPP));
        faults.fail(Call::Write, 0, testsupport::failWith(EIO));
        EXPECT_EQ(testsupport::saveOutcome(path, edit(image, 9)),
                  testsupport::noBackup(folder, 31));
        EXPECT_EQ(backups(), Names{});
        EXPECT_EQ(readFileBytes(path), builder.bytes());
    }
}

// The backup is on the disk before the file changes, whether the file is then
// renamed over or written in place: the backup and its origin file flushed
// before they are named, and their folder before the commit. A backup that
// cannot be flushed stops the save.
TEST_F(BackupOfSave, IsFlushedBeforeTheFileChangesOnEveryPath) {
    for (const bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "renamed");
        testsupport::FaultInjector faults;
        if (inPlace)
            faults.fail(Call::CreateTemp, 2, testsupport::failWith(EACCES));  // the replace's
        image = charfile::SaveCharacter(path, edit(image, inPlace ? 7 : 6));
        const auto& calls = faults.calls();
        const auto backingUp = std::find(calls.begin(), calls.end(), Call::CreateTemp);
        const auto replacing = std::find(backingUp, calls.end(), Call::Stat);
        const std::vector<Call> backup(backingUp, replacing);
        // The backup and its origin file, both before either is named.
        EXPECT_EQ(std::count(backup.begin(), backup.end(), Call::Sync), 2);
        const auto lastSync = std::find(backup.rbegin(), backup.rend(), Call::Sync);
        EXPECT_EQ(std::count(backup.rbegin(), lastSync, Call::Link), 2);
        // Then their folder, after the new file (renamed) or before the write.
        const auto commit = std::find(replacing, calls.end(), inPlace ? Call::Write : Call::Rename);
        ASSERT_NE(commit, calls.end());
        EXPECT_EQ(std::count(replacing, commit, Call::Sync), inPlace ? 1 : 2);
    }
    const auto saved = readFileBytes(path);
    testsupport::FaultInjector faults;
    faults.fail(Call::CreateTemp, 2, testsupport::failWith(EACCES));
    faults.fail(Call::Sync, 0, testsupport::failWith(EIO));
    EXPECT_EQ(testsupport::saveOutcome(path, edit(image, 8)), testsupport::noBackup(folder, 31));
    EXPECT_EQ(readFileBytes(path), saved);
}

}  // namespace
