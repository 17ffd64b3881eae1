// Folder at its own interface, on real files in a scratch folder: the same
// cases on every system.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "device_error.h"
#include "fault_injector.h"
#include "fileio/file.h"
#include "fileio/folder.h"
#include "fileio/io_error.h"
#include "io_error_code.h"
#include "temp_dir.h"

using fileio::Folder;
using testsupport::readFileBytes;
using testsupport::TempDir;
using testsupport::writeFileBytes;

namespace {

// Six bytes against kOrigin's five, so holds can tell them apart by size alone.
const std::vector<std::uint8_t> kBytes = {'b', 'a', 'c', 'k', 'u', 'p'};
const std::vector<std::uint8_t> kOrigin = {'/', 'h', 'e', 'r', 'o'};

// Name generator handed to the writers: with copy-1 and copy-2 present, the first free name is
// copy-3.
std::string numbered(int n) {
    return "copy-" + std::to_string(n);
}

// dir is declared before folder, so the scratch folder exists when Folder::make runs in the member
// initialiser.
class FolderTest : public ::testing::Test {
  protected:
    TempDir dir;
    Folder folder = Folder::make(dir.path().string(), 0700);
};

// One make creates both a and b; making an existing folder again succeeds, while making one under
// a regular file raises a nonzero error code.
TEST_F(FolderTest, MakeMakesEveryMissingLevelAndOpenExistingFindsOnlyWhatIs) {
    const std::string deep = fileio::pathIn(fileio::pathIn(dir.path().string(), "a"), "b");
    EXPECT_FALSE(Folder::openExisting(deep));
    const Folder made = Folder::make(deep, 0700);
    EXPECT_EQ(made.path(), deep);
    EXPECT_TRUE(std::filesystem::is_directory(deep));
    EXPECT_TRUE(Folder::openExisting(deep));
    EXPECT_EQ(Folder::make(deep, 0700).path(), deep);  // made already
    EXPECT_GT(made.nameLimit(), 0u);
    writeFileBytes(dir.file("file"), kBytes);
    EXPECT_NE(testsupport::ioErrorCode(
                  [&] { Folder::make(fileio::pathIn(dir.file("file"), "below"), 0700); }),
              0);
}

// openPrivate finds nothing before makePrivate, and a second makePrivate returns the same path.
TEST_F(FolderTest, APrivateSubfolderIsMadeOnceAndFoundAgain) {
    EXPECT_FALSE(folder.openPrivate("backups"));
    const Folder made = folder.makePrivate("backups", 0700);
    EXPECT_EQ(made.path(), folder.pathOf("backups"));
    EXPECT_TRUE(folder.openPrivate("backups"));
    EXPECT_EQ(folder.makePrivate("backups", 0700).path(), made.path());
}

TEST_F(FolderTest, ANewFileTakesTheFirstFreeNameAndShowsNothingElse) {
    writeFileBytes(dir.file(numbered(1)), kOrigin);
    writeFileBytes(dir.file(numbered(2)), kOrigin);
    EXPECT_EQ(folder.writeNewFile(numbered, kBytes, 0600), numbered(3));
    // Synced before reading back, so the bytes are checked after the folder is flushed.
    folder.sync();
    EXPECT_EQ(readFileBytes(dir.file(numbered(3))), kBytes);
    EXPECT_EQ(readFileBytes(dir.file(numbered(1))), kOrigin);
    // Only the three names exist, so the writer leaves no temporary file behind.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{numbered(1), numbered(2), numbered(3)}));
}

TEST_F(FolderTest, APairTakesTheFirstFreeNameAndItsCompanionThatNameAndSuffix) {
    writeFileBytes(dir.file(numbered(1)), kOrigin);
    // copy-1 is taken, so the pair becomes copy-2 and copy-2.origin.
    EXPECT_EQ(folder.writeNewFilePair(numbered, kBytes, ".origin", kOrigin, 0600), numbered(2));
    EXPECT_EQ(readFileBytes(dir.file(numbered(2))), kBytes);
    EXPECT_EQ(readFileBytes(dir.file(numbered(2) + ".origin")), kOrigin);
    EXPECT_EQ(dir.entries(),
              (std::vector<std::string>{numbered(1), numbered(2), numbered(2) + ".origin"}));
}

TEST_F(FolderTest, ANewFileThatCannotBeWrittenLeavesNothing) {
    // Each pass makes its own injector and fails every Write or every Sync, and both writers must
    // raise the same code and leave the folder empty.
    for (const fileio::Call call : {fileio::Call::Write, fileio::Call::Sync}) {
        testsupport::FaultInjector faults;
        faults.always(call, testsupport::failWith(testsupport::deviceError()));
        EXPECT_EQ(testsupport::ioErrorCode([&] { folder.writeNewFile(numbered, kBytes, 0600); }),
                  31);
        EXPECT_EQ(testsupport::ioErrorCode(
                      [&] { folder.writeNewFilePair(numbered, kBytes, ".origin", kOrigin, 0600); }),
                  31);
        EXPECT_TRUE(dir.entries().empty()) << static_cast<int>(call);
    }
}

// The second create on a taken name raises an error, and the first file's bytes stay untouched.
TEST_F(FolderTest, CreateFileRefusesATakenNameAndLeavesThatFileAsItIs) {
    folder.createFile("hero.chr", kBytes, 0600);
    EXPECT_EQ(readFileBytes(dir.file("hero.chr")), kBytes);
    EXPECT_EQ(testsupport::ioErrorCode([&] { folder.createFile("hero.chr", kOrigin, 0600); }), 31);
    EXPECT_EQ(readFileBytes(dir.file("hero.chr")), kBytes);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"hero.chr"});
}

TEST_F(FolderTest, ListsFactsReadsComparesAndRemovesByName) {
    writeFileBytes(dir.file("a"), kBytes);
    std::filesystem::create_directory(dir.file("sub"));
    auto names = folder.list();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a", "sub"}));

    ASSERT_TRUE(folder.factsOf("a"));
    EXPECT_EQ(folder.factsOf("a")->size, static_cast<std::int64_t>(kBytes.size()));
    // A subfolder and a missing name both give no facts.
    EXPECT_FALSE(folder.factsOf("sub"));
    EXPECT_FALSE(folder.factsOf("missing"));

    EXPECT_EQ(folder.readFile("a", kBytes.size()), kBytes);
    // A size limit one byte short of the file makes the read fail.
    EXPECT_NE(testsupport::ioErrorCode([&] { folder.readFile("a", kBytes.size() - 1); }), 0);
    EXPECT_TRUE(folder.holds("a", kBytes));
    EXPECT_FALSE(folder.holds("a", kOrigin));  // another size
    std::vector<std::uint8_t> sameSize = kBytes;
    // Flipping the last bit keeps the size, so holds must compare content.
    sameSize.back() ^= 1;
    EXPECT_FALSE(folder.holds("a", sameSize));

    EXPECT_TRUE(folder.remove("a"));
    // A second remove finds nothing and returns false.
    EXPECT_FALSE(folder.remove("a"));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"sub"});
}

// Moving back and forth keeps the opening usable: the second write sees copy-1 and takes copy-2.
TEST_F(FolderTest, MovingAFolderHandsOverItsOpening) {
    Folder moved = std::move(folder);
    EXPECT_EQ(moved.path(), dir.path().string());
    EXPECT_EQ(moved.writeNewFile(numbered, kBytes, 0600), numbered(1));
    folder = std::move(moved);
    EXPECT_EQ(folder.writeNewFile(numbered, kBytes, 0600), numbered(2));
}

}  // namespace
