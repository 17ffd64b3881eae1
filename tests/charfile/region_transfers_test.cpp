/*
 * Tests the single-region readers and writers and RawWordAccess. Each opens the file by path,
 * moves one region at the offsets already stored in the CharacterImage, and closes it. Readers
 * must take exactly their region, writers must change nothing outside theirs and may extend the
 * file, and each failing open, seek, read, write or close must map to a code. Interrupted calls
 * must be repeated and partial transfers completed. FaultInjector injects the errors and the short
 * and partial transfers into the file layer.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <filesystem>

#include "character_file_builder.h"
#include "charfile/errors.h"
#include "charfile/region_transfers.h"
#include "fault_injector.h"
#include "io_error_code.h"
#include "temp_dir.h"

using namespace charfile;
using fileio::Call;
using testsupport::CharacterFileBuilder;
using testsupport::FaultInjector;
using testsupport::ioErrorCode;
using testsupport::PresencePair;
using testsupport::readFileBytes;

namespace {

// The offsets the builder put the regions at, as an open would set them.
CharacterImage imageAt(const testsupport::BuiltLayout& layout) {
    // The region functions take these offsets instead of reading the presence bytes, so the test
    // sets them the way an open would.
    CharacterImage image;
    image.VitalsOffset = layout.vitalsOffset;
    image.LevelOffset = layout.levelOffset;
    image.WealthOffset = layout.wealthOffset;
    image.SkillOffset = layout.skillOffset;
    return image;
}

CharacterFileBuilder limitsFile() {
    CharacterFileBuilder builder;
    // The fifteen name letters plus 'X' in header byte 15 fill the name field to its last byte;
    // every other field gets an extreme value.
    builder.name("FifteenLetters!").headerByte(15, 'X').statusByte(255).difficultyByte(16);
    builder.classByte(4).levelByte(99);
    builder.strength(INT32_MIN).energy(INT32_MAX).dexterity(-1).vitality(0);
    builder.statPoints(1).skillPoints(-2);
    builder.life(0xFFFF).mana(0).stamina(0x8000).levelWord(0xFFFF);
    builder.experience(INT32_MIN).gold(INT32_MAX).stash(-1);
    builder.skill(0, 255).skill(1, 0).skill(29, 128);
    return builder;
}

void readAll(const std::string& path, CharacterImage& image) {
    ReadHeaderBlock(path, image);
    ReadAttributeBlock(path, image);
    ReadVitalsBlock(path, image);
    ReadWealthBlock(path, image);
    ReadSkillBlock(path, image);
}

class RegionTransfers : public ::testing::Test {
  protected:
    testsupport::TempDir dir;
    std::string path = dir.file("hero.chr");
};

TEST_F(RegionTransfers, ReadersTakeEachRegionAtItsOffset) {
    const auto builder = limitsFile();
    builder.writeTo(path);
    CharacterImage image = imageAt(builder.layout());
    readAll(path, image);

    EXPECT_EQ(characterName(image), "FifteenLetters!");
    EXPECT_EQ(image.HeaderBlock[15], 'X');
    EXPECT_EQ(image.HeaderBlock[kStatusByte], 255);
    EXPECT_EQ(image.HeaderBlock[kDifficultyByte], 16);
    EXPECT_EQ(image.HeaderBlock[kClassByte], 4);
    EXPECT_EQ(image.HeaderBlock[kLevelByte], 99);
    // The attributes in order: strength, energy, dexterity, vitality, stat points, skill points.
    EXPECT_EQ(image.AttributeBlock,
              (std::array<std::int32_t, 6>{INT32_MIN, INT32_MAX, -1, 0, 1, -2}));
    EXPECT_EQ(vital(image, kLifeAt), 0xFFFF);
    EXPECT_EQ(vital(image, kManaAt), 0);
    EXPECT_EQ(vital(image, kStaminaAt), 0x8000);
    // Experience, gold and stash, in that order.
    EXPECT_EQ(image.WealthBlock, (std::array<std::int32_t, 3>{INT32_MIN, INT32_MAX, -1}));
    EXPECT_EQ(image.SkillBlock[0], 255);
    EXPECT_EQ(image.SkillBlock[1], 0);
    EXPECT_EQ(image.SkillBlock[29], 128);
    // The builder's default presence bytes are both 0xFF.
    EXPECT_EQ(ReadStatPresence(path), 0xFF);
    EXPECT_EQ(ReadWealthPresence(path), 0xFF);
    // With 1 as the last argument, RawWordAccess reads the given count of bytes (here 2) at the
    // offset.
    EXPECT_EQ(RawWordAccess(path, image.LevelOffset, 2, 0, 1), 0xFFFF);
}

class RegionOffsets : public RegionTransfers, public ::testing::WithParamInterface<PresencePair> {};

TEST_P(RegionOffsets, FollowThePresenceBytes) {
    const auto [stat, wealth] = GetParam();
    CharacterFileBuilder builder;
    builder.statPresence(stat).wealthPresence(wealth).vitality(-7).stamina(1234).levelWord(77);
    builder.wealthSlot(0, 0x01020304).skill(0, 11).skill(29, 22);
    builder.writeTo(path);
    CharacterImage image;
    image.VitalsOffset = statLayout(stat)->vitalsOffset;
    image.LevelOffset = statLayout(stat)->levelOffset;
    image.WealthOffset = statLayout(stat)->wealthOffset;
    // The offsets come straight from the tables rather than the builder, and the skill offset is
    // the wealth table's value plus the stat byte's shift.
    image.SkillOffset =
        wealthLayout(wealth)->skillOffsetBeforeShift + statLayout(stat)->presenceShift;
    readAll(path, image);

    EXPECT_EQ(image.AttributeBlock[3], -7);
    EXPECT_EQ(vital(image, kStaminaAt), 1234);
    EXPECT_EQ(RawWordAccess(path, image.LevelOffset, 2, 0, 1), 77);
    if (builder.layout().skillOffset > builder.layout().wealthOffset + 4) {
        EXPECT_EQ(image.WealthBlock[0], 0x01020304);
    }
    EXPECT_EQ(image.SkillBlock[0], 11);
    EXPECT_EQ(image.SkillBlock[29], 22);
}

INSTANTIATE_TEST_SUITE_P(Layouts, RegionOffsets,
                         ::testing::Values(PresencePair{0xCF, 0x1F}, PresencePair{0xDF, 0x3F},
                                           PresencePair{0xEF, 0x7F}, PresencePair{0xFF, 0xDF},
                                           PresencePair{0xFF, 0xFF}));

TEST_F(RegionTransfers, WritersPutEachRegionAtItsOffsetAndNothingElse) {
    CharacterFileBuilder before;
    before.writeTo(path);
    CharacterImage image = imageAt(before.layout());
    readAll(path, image);

    // A copy of the builder gets the same changes as the image, so its bytes are the expected
    // file.
    auto after = before;
    after.statusByte(4).levelByte(200).strength(INT32_MIN).skillPoints(INT32_MAX);
    after.life(0xFFFF).stamina(1).gold(-1).stash(INT32_MIN).skill(0, 255).skill(29, 0);
    image.HeaderBlock[kStatusByte] = 4;
    image.HeaderBlock[kLevelByte] = 200;
    image.AttributeBlock[0] = INT32_MIN;
    image.AttributeBlock[5] = INT32_MAX;
    setVital(image, kLifeAt, 0xFFFF);
    setVital(image, kStaminaAt, 1);
    image.WealthBlock[1] = -1;
    image.WealthBlock[2] = INT32_MIN;
    image.SkillBlock[0] = 255;
    image.SkillBlock[29] = 0;
    WriteHeaderBlock(path, image);
    WriteAttributeBlock(path, image);
    WriteVitalsBlock(path, image);
    WriteWealthBlock(path, image);
    WriteSkillBlock(path, image);
    // In the write form, 0x12345678 is written with a count of 2 and a last argument of 0. Only
    // the low two bytes, 0x5678, reach the file.
    RawWordAccess(path, image.LevelOffset, 0x12345678, 2, 0);
    after.levelWord(0x5678);

    // Comparing whole files checks that no writer touched a byte outside its own region.
    EXPECT_EQ(readFileBytes(path), after.bytes());
}

TEST_F(RegionTransfers, WriterPastTheEndExtendsTheFile) {
    CharacterFileBuilder().size(600).writeTo(path);
    CharacterImage image = imageAt(testsupport::layoutFor(0xFF, 0xFF));
    image.SkillBlock.fill(9);
    // For 0xFF/0xFF the skill region runs from 631 to 660, past the end of the 600-byte file.
    WriteSkillBlock(path, image);

    const auto bytes = readFileBytes(path);
    ASSERT_EQ(bytes.size(), 661u);
    // Byte 630 lies in the gap between the old end and the skills and reads as zero.
    EXPECT_EQ(bytes[630], 0);
    EXPECT_EQ(bytes[631], 9);
    EXPECT_EQ(bytes[660], 9);
}

TEST_F(RegionTransfers, ShortFileFailsAtTheFirstRegionPastItsEnd) {
    CharacterFileBuilder().name("Short").size(40).writeTo(path);
    CharacterImage image;
    // A 40-byte file holds the header, so its reader succeeds while the attribute reader fails
    // with 100.
    ReadHeaderBlock(path, image);
    EXPECT_EQ(characterName(image), "Short");
    EXPECT_EQ(ioErrorCode([&] { ReadAttributeBlock(path, image); }), 100);

    CharacterFileBuilder().size(588).writeTo(path);
    EXPECT_EQ(ioErrorCode([&] { ReadAttributeBlock(path, image); }), 100);
    CharacterFileBuilder().size(589).writeTo(path);
    // The attributes end at byte 588, so 589 bytes are enough; ioErrorCode gives 0 when nothing is
    // thrown.
    EXPECT_EQ(ioErrorCode([&] { ReadAttributeBlock(path, image); }), 0);
}

TEST_F(RegionTransfers, FailedReadLeavesTheDestinationAlone) {
    CharacterFileBuilder().size(640).writeTo(path);
    CharacterImage image = imageAt(testsupport::layoutFor(0xFF, 0xFF));
    image.SkillBlock.fill(42);
    const CharacterImage before = image;
    // The skills need 661 bytes and the file has only 640.
    EXPECT_EQ(ioErrorCode([&] { ReadSkillBlock(path, image); }), 100);
    // The whole image, not just the skills, must match its state before the failed read.
    EXPECT_EQ(image, before);
}

TEST_F(RegionTransfers, PathsThatCannotBeOpenedGiveTheirCodes) {
    std::filesystem::create_directory(dir.file("folder"));
    struct Case {
        std::string where;
        int code;
    };
    const Case cases[] = {
        {dir.file("missing.chr"), 2},
        {dir.file("no-such-folder/hero.chr"), 3},
        {dir.file("folder"), 5},
        {"", 3},
    };
    CharacterImage image = imageAt(testsupport::layoutFor(0xFF, 0xFF));
    for (const Case& c : cases) {
        // The reader, the writer and RawWordAccess map each path they cannot open to the same
        // code: a missing file gives 2, a missing folder or empty path 3, and a folder 5.
        EXPECT_EQ(ioErrorCode([&] { ReadHeaderBlock(c.where, image); }), c.code) << c.where;
        EXPECT_EQ(ioErrorCode([&] { WriteSkillBlock(c.where, image); }), c.code) << c.where;
        EXPECT_EQ(ioErrorCode([&] { RawWordAccess(c.where, 613, 2, 0, 1); }), c.code) << c.where;
    }
    // The failed writes must not have created the missing file.
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing.chr")));
}

TEST_F(RegionTransfers, FailingSystemCallsGiveTheirCodes) {
    CharacterFileBuilder().writeTo(path);
    CharacterImage image = imageAt(testsupport::layoutFor(0xFF, 0xFF));
    struct Case {
        Call call;
        fileio::Fault fault;
        int code;
    };
    const Case cases[] = {
        {Call::Open, testsupport::failWith(EMFILE), 4},
        {Call::Seek, testsupport::failWith(EINVAL), 31},
        {Call::Write, testsupport::failWith(ENOSPC), 112},
        {Call::Write, testsupport::failWith(EIO), 31},
        {Call::Write, testsupport::stopShort(), 101},
        {Call::Close, testsupport::failWith(EDQUOT), 112},
    };
    for (const auto& [call, fault, code] : cases) {
        FaultInjector faults;
        faults.fail(call, 0, fault);
        EXPECT_EQ(ioErrorCode([&] { WriteVitalsBlock(path, image); }), code);
    }
    FaultInjector faults;
    // ETXTBSY on a read gives 32, and a read that stops short gives 100, the end-of-file code.
    faults.fail(Call::Read, 0, testsupport::failWith(ETXTBSY));
    EXPECT_EQ(ioErrorCode([&] { ReadVitalsBlock(path, image); }), 32);
    faults.fail(Call::Read, 0, testsupport::stopShort());
    EXPECT_EQ(ioErrorCode([&] { ReadVitalsBlock(path, image); }), 100);
}

TEST_F(RegionTransfers, InterruptedCallsAreRepeated) {
    CharacterFileBuilder().life(4321).writeTo(path);
    CharacterImage image = imageAt(testsupport::layoutFor(0xFF, 0xFF));
    FaultInjector faults;
    // EINTR on open, seek and read is repeated until the vitals arrive.
    for (Call call : {Call::Open, Call::Seek, Call::Read})
        faults.fail(call, 0, testsupport::failWith(EINTR));
    faults.fail(Call::Close, 0, testsupport::failWith(EINTR));
    ReadVitalsBlock(path, image);
    EXPECT_EQ(vital(image, kLifeAt), 4321);
    // An interrupted close is not repeated: exactly one Close is recorded.
    EXPECT_EQ(std::count(faults.calls().begin(), faults.calls().end(), Call::Close), 1);
}

TEST_F(RegionTransfers, PartialTransfersAreCompleted) {
    const auto builder = limitsFile();
    builder.writeTo(path);
    FaultInjector faults;
    // Reads deliver one byte at a time and writes three, so each transfer needs many calls to
    // finish.
    faults.always(Call::Read, testsupport::partial(1)).always(Call::Write, testsupport::partial(3));
    CharacterImage image = imageAt(builder.layout());
    readAll(path, image);
    EXPECT_EQ(image.AttributeBlock[0], INT32_MIN);
    image.SkillBlock[29] = 7;
    WriteSkillBlock(path, image);
    // The copied builder with skill 29 changed is the expected file, so the partial writes must
    // have put every byte in place.
    EXPECT_EQ(readFileBytes(path), CharacterFileBuilder(builder).skill(29, 7).bytes());
}

TEST_F(RegionTransfers, RawWordAccessReadsAndWritesLowBytesFirst) {
    CharacterFileBuilder().levelWord(0xBEEF).writeTo(path);
    EXPECT_EQ(RawWordAccess(path, 613, 2, 0, 1), 0xBEEF);
    // Writing 0x7FFF0102 with a count of 2 keeps only 0x0102 and leaves the builder's pattern
    // bytes at 615 and 616.
    RawWordAccess(path, 613, 0x7FFF0102, 2, 0);
    EXPECT_EQ(RawWordAccess(path, 613, 2, 0, 1), 0x0102);
    // A four-byte read puts 0x0102 in the low half and the pattern bytes at 615 and 616 in bits
    // 16–23 and 24–31.
    EXPECT_EQ(RawWordAccess(path, 613, 4, 0, 1),
              static_cast<std::int32_t>(testsupport::patternByte(615) << 16 |
                                        testsupport::patternByte(616) << 24 | 0x0102));
    // A count of 5 is refused with an Exception.
    EXPECT_THROW(RawWordAccess(path, 613, 5, 0, 1), Exception);
}

TEST_F(RegionTransfers, RawWordAccessFailsVisibly) {
    CharacterFileBuilder().levelWord(500).size(614).writeTo(path);
    // Reading two bytes at 613 needs a 615-byte file, so 614 bytes give 100.
    EXPECT_EQ(ioErrorCode([&] { RawWordAccess(path, 613, 2, 0, 1); }), 100);
    EXPECT_EQ(ioErrorCode([&] { RawWordAccess(dir.file("other.chr"), 613, 2, 0, 1); }), 2);
    FaultInjector faults;
    faults.fail(Call::Write, 0, testsupport::failWith(EIO));
    // Writing value 1 with a count of 2 at offset 600 fails with EIO and gives 31.
    EXPECT_EQ(ioErrorCode([&] { RawWordAccess(path, 600, 1, 2, 0); }), 31);
}

TEST_F(RegionTransfers, RawWordAccessLeavesPermissionBitsAlone) {
    CharacterFileBuilder().writeTo(path);
    for (mode_t mode : {0444, 0640, 0604}) {
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        if (mode == 0444 && geteuid() != 0) {
            // On a 0444 file even the read form fails with 5, unless the process runs as root,
            // which the mode bits do not bind.
            EXPECT_EQ(ioErrorCode([&] { RawWordAccess(path, 613, 2, 0, 1); }), 5);
        } else {
            RawWordAccess(path, 613, 2, 0, 1);
            RawWordAccess(path, 613, 7, 2, 0);
        }
        // After each access the permission bits must still be the ones set.
        EXPECT_EQ(testsupport::statusOf(path).st_mode & 07777, mode);
    }
}

}  // namespace
