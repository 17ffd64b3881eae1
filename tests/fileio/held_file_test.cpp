// HeldFile at its own interface, on real files in a scratch folder: the same
// cases on every system.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "device_error.h"
#include "fault_injector.h"
#include "fileio/file.h"
#include "fileio/io_error.h"
#include "io_error_code.h"
#include "temp_dir.h"

using fileio::EFileBusy;
using fileio::HeldFile;
using fileio::Hold;
using fileio::Replacement;
using testsupport::readFileBytes;
using testsupport::TempDir;
using testsupport::writeFileBytes;

namespace {

// kNew is three bytes against kOld's nine, so a write in place that did not cut the file would
// leave old bytes behind and fail the comparisons below.
const std::vector<std::uint8_t> kOld = {'o', 'l', 'd', ' ', 'b', 'y', 't', 'e', 's'};
const std::vector<std::uint8_t> kNew = {'n', 'e', 'w'};

class HeldFileTest : public ::testing::Test {
  protected:
    HeldFileTest() { writeFileBytes(path, kOld); }

    // Members start in declaration order, so dir exists before path is built from it, and the
    // constructor body then writes kOld; each test begins with a scratch folder holding only
    // hero.chr.
    TempDir dir;
    const std::string path = dir.file("hero.chr");
};

TEST_F(HeldFileTest, EveryHoldReadsTheFileFromItsStart) {
    // All three holds must report the nine-byte size at open and read kOld whole; each is closed
    // before the next opens, so the Save hold never meets an earlier one.
    for (const Hold hold : {Hold::ReadWrite, Hold::ReadOnly, Hold::Save}) {
        auto held = HeldFile::open(path, hold);
        EXPECT_EQ(held.path(), path);
        EXPECT_EQ(held.file().sizeAtOpen(), static_cast<std::int64_t>(kOld.size()));
        EXPECT_EQ(held.file().readToEnd(), kOld);
        held.close();
    }
}

TEST_F(HeldFileTest, RefusesWhatIsNoRegularFileWithTheRuntimesCodes) {
    // A missing file, a file in a missing folder and a folder with the file's name must throw with
    // codes 2, 3 and 5 under every hold, so even Save creates nothing that is missing.
    std::filesystem::create_directory(dir.file("folder.chr"));
    const struct {
        std::string path;
        int code;
    } cases[] = {
        {dir.file("missing.chr"), 2},
        {dir.file("missing/hero.chr"), 3},
        {dir.file("folder.chr"), 5},
    };
    for (const auto& c : cases) {
        for (const Hold hold : {Hold::ReadWrite, Hold::ReadOnly, Hold::Save})
            EXPECT_EQ(testsupport::ioErrorCode([&] { HeldFile::open(c.path, hold); }), c.code)
                << c.path;
    }
}

TEST_F(HeldFileTest, ReadersShareTheFileAndASaverWaitsForThemThenGivesUp) {
    auto first = HeldFile::open(path, Hold::ReadWrite);
    auto second = HeldFile::open(path, Hold::ReadOnly);
    // With two readers open, Save throws EFileBusy; once both are closed the same open succeeds.
    EXPECT_THROW(HeldFile::open(path, Hold::Save), EFileBusy);
    first.close();
    second.close();
    HeldFile::open(path, Hold::Save).close();
}

// The game keeps its save open while it runs: a reader goes ahead beside it,
// a saver is kept out, and once it is closed the saver gets the file.
TEST_F(HeldFileTest, ASaverIsRefusedWhileAnotherProgramHasTheFileOpen) {
    {
        // The stream stays open through this block as another program's handle: a ReadWrite open
        // still succeeds, but either the Save open or keepOthersOut must throw, with reason
        // OpenElsewhere.
        std::ifstream game(path, std::ios::binary);
        ASSERT_TRUE(game.is_open());
        HeldFile::open(path, Hold::ReadWrite).close();
        try {
            auto held = HeldFile::open(path, Hold::Save);
            held.keepOthersOut();
            ADD_FAILURE() << "the saver was not kept out";
        } catch (const EFileBusy& busy) {
            EXPECT_EQ(busy.reason(), EFileBusy::Reason::OpenElsewhere);
        }
    }
    // The stream closed with its block, so the same steps now succeed and the rename commit goes
    // through.
    auto held = HeldFile::open(path, Hold::Save);
    held.keepOthersOut();
    EXPECT_EQ(held.replace(kNew, [] {}), Replacement::Renamed);
    held.close();
    EXPECT_EQ(readFileBytes(path), kNew);
}

TEST_F(HeldFileTest, ReplaceRenamesANewFileOverTheOriginalAndLeavesNothingBeside) {
    auto held = HeldFile::open(path, Hold::Save);
    held.keepOthersOut();
    int calls = 0;
    // The callback must run exactly once; afterwards originalTouched is true and the folder holds
    // only hero.chr, so no temporary file is left.
    EXPECT_EQ(held.replace(kNew, [&] { ++calls; }), Replacement::Renamed);
    EXPECT_TRUE(held.originalTouched());
    held.close();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(readFileBytes(path), kNew);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"hero.chr"});
}

TEST_F(HeldFileTest, AFileWithASecondNameIsWrittenInPlaceAndCutToTheNewLength) {
    // With a second hard link the file is rewritten in place, as InPlace reports, and both names
    // then read the three new bytes.
    std::filesystem::create_hard_link(path, dir.file("second name.chr"));
    auto held = HeldFile::open(path, Hold::Save);
    int calls = 0;
    EXPECT_EQ(held.replace(kNew, [&] { ++calls; }), Replacement::InPlace);
    held.close();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(readFileBytes(path), kNew);
    EXPECT_EQ(readFileBytes(dir.file("second name.chr")), kNew);
}

TEST_F(HeldFileTest, AnotherFileAtTheNameBeforeTheCommitIsLeftAsItIs) {
    const std::vector<std::uint8_t> theirs = {'t', 'h', 'e', 'i', 'r', 's'};
    auto held = HeldFile::open(path, Hold::Save);
    // The callback runs before the commit and puts a different file at the name; replace must
    // throw EFileBusy, leave originalTouched false, and leave both files as they are with no
    // temporary one.
    EXPECT_THROW(held.replace(kNew,
                              [&] {
                                  std::filesystem::rename(path, dir.file("moved.chr"));
                                  writeFileBytes(path, theirs);
                              }),
                 EFileBusy);
    EXPECT_FALSE(held.originalTouched());
    held.close();
    EXPECT_EQ(readFileBytes(path), theirs);
    EXPECT_EQ(readFileBytes(dir.file("moved.chr")), kOld);
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"hero.chr", "moved.chr"}));
}

// The new file's write, its flush and the commit itself: each failure leaves
// the original as it was and nothing beside it.
TEST_F(HeldFileTest, AFailureBeforeTheCommitLeavesTheOriginalUntouched) {
    for (const fileio::Call call :
         {fileio::Call::Write, fileio::Call::Sync, fileio::Call::Rename}) {
        bool committed = false;
        {
            auto held = HeldFile::open(path, Hold::Save);
            testsupport::FaultInjector faults;
            // Each pass makes one call fail every time with a device error; replace must surface
            // code 31 whichever call failed.
            faults.always(call, testsupport::failWith(testsupport::deviceError()));
            EXPECT_EQ(
                testsupport::ioErrorCode([&] { held.replace(kNew, [&] { committed = true; }); }),
                31)
                << static_cast<int>(call);
            EXPECT_FALSE(held.originalTouched());
        }
        // The callback runs only in the Rename pass, so it comes after the write and sync succeed
        // and before the rename.
        EXPECT_EQ(committed, call == fileio::Call::Rename) << static_cast<int>(call);
        EXPECT_EQ(readFileBytes(path), kOld);
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"hero.chr"});
    }
}

}  // namespace
