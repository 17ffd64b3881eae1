#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>

#include "character_file_builder.h"
#include "charfile/character_file.h"
#include "fault_injector.h"
#include "io_error_code.h"
#include "outcome.h"
#include "scratch_data_home.h"
#include "temp_dir.h"

using namespace charfile;
using fileio::Call;
using testsupport::CharacterFileBuilder;
using testsupport::FaultInjector;
using testsupport::ioErrorCode;
using testsupport::PresencePair;
using testsupport::readFileBytes;
using testsupport::statusOf;

namespace {

namespace fs = std::filesystem;

class SaveCharacterTest : public ::testing::Test {
  protected:
    testsupport::TempDir dir;
    std::string path = dir.file("hero.chr");
};

class SaveCharacterLayouts : public SaveCharacterTest,
                             public ::testing::WithParamInterface<PresencePair> {};

TEST_P(SaveCharacterLayouts, UnchangedImageGivesAnIdenticalFile) {
    const auto [stat, wealth] = GetParam();
    CharacterFileBuilder().statPresence(stat).wealthPresence(wealth).size(1000).writeTo(path);
    const auto before = readFileBytes(path);
    SaveCharacter(path, ReadCharacter(path));
    EXPECT_EQ(readFileBytes(path), before);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"hero.chr"});
}

INSTANTIATE_TEST_SUITE_P(Layouts, SaveCharacterLayouts,
                         ::testing::Values(PresencePair{0xCF, 0x1F}, PresencePair{0xDF, 0x3F},
                                           PresencePair{0xEF, 0xDF}, PresencePair{0xFF, 0xFF}));

TEST_F(SaveCharacterTest, LargeFileKeepsEveryByteAfterTheRegions) {
    CharacterFileBuilder().size(1024 * 1024 + 3).writeTo(path);
    auto expected = readFileBytes(path);
    CharacterImage image = ReadCharacter(path);
    image.SkillBlock[29] = static_cast<std::uint8_t>(expected[660] + 1);
    expected[660] = image.SkillBlock[29];  // last skill byte with both presence bytes 0xFF
    SaveCharacter(path, image);
    EXPECT_EQ(readFileBytes(path), expected);
}

TEST_F(SaveCharacterTest, WritesEveryRegionAndTheLevelWordLeavingOtherBytes) {
    CharacterFileBuilder before;
    before.statPresence(0xFF).wealthPresence(0xFF).size(700);
    before.writeTo(path);
    CharacterImage image = ReadCharacter(path);
    image.HeaderBlock[kStatusByte] = 4;
    image.HeaderBlock[kLevelByte] = 0x34;
    image.AttributeBlock = {INT32_MIN, INT32_MAX, -1, 0, 7, 8};
    setVital(image, kLifeAt, 0xFFFF);
    image.WealthBlock = {1, -2, INT32_MIN};
    image.SkillBlock[0] = 255;
    image.SkillBlock[29] = 0;
    image.LevelWord = 0x1234;
    SaveCharacter(path, image);

    auto expected = before;
    expected.statusByte(4).levelByte(0x34);
    expected.strength(INT32_MIN).energy(INT32_MAX).dexterity(-1).vitality(0);
    expected.statPoints(7).skillPoints(8).life(0xFFFF).experience(1).gold(-2).stash(INT32_MIN);
    expected.skill(0, 255).skill(29, 0).levelWord(0x1234);
    EXPECT_EQ(readFileBytes(path), expected.bytes());
}

TEST_F(SaveCharacterTest, SharedBytesEndAsTheLaterRegionHasThem) {
    // 0xCF: vitals begin inside attribute slot 5; 0x3F: skills begin inside
    // wealth slot 1.
    CharacterFileBuilder before;
    before.statPresence(0xCF).wealthPresence(0x3F);
    before.writeTo(path);
    CharacterImage image = ReadCharacter(path);
    image.AttributeBlock[5] = 0x11223344;
    image.VitalsBlock[0] = 0xA0;
    image.VitalsBlock[1] = 0xA1;
    image.VitalsBlock[2] = 0xA2;
    image.WealthBlock[1] = 0x55667788;
    image.WealthBlock[2] = 0x01020304;
    image.SkillBlock[0] = 0xB0;
    image.SkillBlock[1] = 0xB1;
    SaveCharacter(path, image);

    auto expected = before;
    expected.attributeSlot(5, 0x11223344).byteAt(586, 0xA0).byteAt(587, 0xA1).byteAt(588, 0xA2);
    // Slot 2 lies wholly under the skills, which go back as they were read.
    expected.wealthSlot(1, 0x55667788).skill(0, 0xB0).skill(1, 0xB1);
    const auto bytes = readFileBytes(path);
    EXPECT_EQ(bytes, expected.bytes());
    EXPECT_EQ(bytes[585], 0x44);
    EXPECT_EQ(bytes[586], 0xA0);
    EXPECT_EQ(bytes[613], 0x88);  // slot 1 keeps its first two bytes
    EXPECT_EQ(bytes[615], 0xB0);
    EXPECT_EQ(bytes[617], testsupport::patternByte(617));
}

TEST_F(SaveCharacterTest, KeepsPermissionBitsAndOwner) {
    CharacterFileBuilder().writeTo(path);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(::chown(path.c_str(), 1234, 5678), 0);
    }
    for (mode_t mode : {0600, 0640, 0604, 02755}) {
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        CharacterImage image = ReadCharacter(path);
        image.SkillBlock[0] ^= 1;
        SaveCharacter(path, image);
        const auto info = statusOf(path);
        EXPECT_EQ(info.st_mode & 07777, mode);
        if (root) {
            EXPECT_EQ(info.st_uid, 1234u);
            EXPECT_EQ(info.st_gid, 5678u);
        }
    }
}

TEST_F(SaveCharacterTest, ReplacesTheFileAsAWhole) {
    CharacterFileBuilder().writeTo(path);
    const auto inode = statusOf(path).st_ino;
    CharacterImage image = ReadCharacter(path);
    image.SkillBlock[0] ^= 1;
    SaveCharacter(path, image);
    EXPECT_NE(statusOf(path).st_ino, inode);
}

// The backup makes the save's first new file and its origin file the second;
// the replace makes the third.
constexpr std::size_t kReplacesNewFile = 2;

TEST_F(SaveCharacterTest, FolderRefusingNewFilesGetsTheBytesInPlace) {
    CharacterFileBuilder().writeTo(path);
    const auto inode = statusOf(path).st_ino;
    CharacterImage image = ReadCharacter(path);
    for (int error : {EACCES, EPERM, EROFS}) {
        image.SkillBlock[0] = static_cast<std::uint8_t>(error);
        FaultInjector faults;
        faults.fail(Call::CreateTemp, kReplacesNewFile, testsupport::failWith(error));
        image = SaveCharacter(path, image);
        EXPECT_EQ(ReadCharacter(path).SkillBlock[0], error);
        EXPECT_EQ(statusOf(path).st_ino, inode);
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"hero.chr"});
    }
}

// An undisturbed save makes its calls in this order, which the table below
// follows: OpenFolder, Stat (the name), Lock, Open, Stat (fstat),
// Read... to take the file's bytes, Lease; the backup's MakeFolder, ListFolder,
// OpenFolder, CreateTemp, Write..., Link, Close (Remove for old
// backups); the replace's Stat (kind, mode, owner), ListAttributes and
// GetAttribute of the original, CreateTemp, Write..., Chown, ListAttributes of
// the new file, RemoveAttribute, SetAttribute, Chmod, Sync, Link, Lease and
// Stat (still the same file), Rename, then SyncFolder and Close. In place it makes Lease, Stat,
// Seek, Write..., Sync on the held file, after the backup's Open, Sync, Close, SyncFolder. Any
// failure, the access steps' included (ENOSPC is no lack of support), leaves the original.
TEST_F(SaveCharacterTest, FailureAtAnyStepBeforeTheRenameLeavesTheOriginal) {
    const testsupport::ScratchDataHome dataHome;
    CharacterFileBuilder().writeTo(path);
    const auto original = readFileBytes(path);
    CharacterImage image = ReadCharacter(path);
    image.SkillBlock.fill(3);

    // The first save makes the backup folder; the table is of the saves after
    // it, each into an emptied folder so that it makes the same calls.
    SaveCharacter(path, image);
    testsupport::writeFileBytes(path, original);
    const std::string folder = dataHome.backupsOf("hero.chr");
    const auto emptyBackups = [&] {
        for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
    };
    emptyBackups();
    std::vector<Call> steps;
    {
        FaultInjector recorder;
        SaveCharacter(path, image);
        steps = recorder.calls();
    }
    testsupport::writeFileBytes(path, original);
    const auto inode = statusOf(path).st_ino;
    const auto at = [&](Call call) {
        return std::find(steps.begin(), steps.end(), call) - steps.begin();
    };
    const auto backupFrom = at(Call::MakeFolder);
    const auto backupTo =
        std::find(steps.begin() + backupFrom, steps.end(), Call::Stat) - steps.begin() - 1;
    const auto rename = at(Call::Rename);
    ASSERT_LT(rename, static_cast<std::ptrdiff_t>(steps.size()));
    ASSERT_LT(backupTo, rename);
    for (Call needed : {Call::Open, Call::Lock, Call::Read, Call::Lease, Call::Close,
                        Call::MakeFolder, Call::CreateTemp, Call::Write, Call::Link, Call::Stat,
                        Call::ListAttributes, Call::Chown, Call::Chmod, Call::Sync})
        EXPECT_LT(at(needed), rename);

    for (std::ptrdiff_t step = 0; step <= rename; ++step) {
        SCOPED_TRACE("step " + std::to_string(step));
        emptyBackups();
        {
            FaultInjector faults;
            faults.failStep(static_cast<std::size_t>(step), testsupport::failWith(ENOSPC));
            const std::string outcome = testsupport::saveOutcome(path, image);
            if (step >= backupFrom && step <= backupTo)
                EXPECT_EQ(outcome, testsupport::noBackup(folder, 112));
            else
                EXPECT_EQ(outcome, testsupport::ioError(112));
        }
        EXPECT_EQ(readFileBytes(path), original);
        EXPECT_EQ(statusOf(path).st_ino, inode);
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"hero.chr"});
        testsupport::writeFileBytes(path, original);
    }
}

TEST_F(SaveCharacterTest, NewFileThatTakesNoBytesIsDiscarded) {
    CharacterFileBuilder().writeTo(path);
    const auto original = readFileBytes(path);
    CharacterImage image = ReadCharacter(path);
    image.SkillBlock.fill(3);
    FaultInjector faults;
    faults.fail(Call::Write, kReplacesNewFile, testsupport::stopShort());
    EXPECT_EQ(ioErrorCode([&] { SaveCharacter(path, image); }), 101);
    EXPECT_EQ(readFileBytes(path), original);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"hero.chr"});
}

TEST_F(SaveCharacterTest, FolderThatCannotBeFlushedStillCountsAsSaved) {
    CharacterFileBuilder().writeTo(path);
    CharacterImage image = ReadCharacter(path);
    for (std::size_t occurrence : {0, 1}) {  // opening the folder, then its fsync
        image.SkillBlock[0] = static_cast<std::uint8_t>(10 + occurrence);
        FaultInjector faults;
        faults.fail(Call::SyncFolder, occurrence, testsupport::failWith(EIO));
        EXPECT_NO_THROW(image = SaveCharacter(path, image));
        EXPECT_EQ(ReadCharacter(path).SkillBlock[0], 10 + occurrence);
    }
}

}  // namespace
