// Saves that meet other programs: a second saver of the same file at the same
// instant, and a program that holds the file open (the game while it runs).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "character_file_builder.h"
#include "charfile/character_file.h"
#include "child_process.h"
#include "fault_injector.h"
#include "outcome.h"
#include "scratch_data_home.h"
#include "temp_dir.h"

using charfile::CharacterImage;
using testsupport::CharacterFileBuilder;
using testsupport::readFileBytes;

namespace {

const std::string kChanged =
    testsupport::refused("The character file has changed since it was opened; open it again.");

// The pipes by which two children tell that they opened the file and then
// are released to save at once.
struct StartingLine {
    int ready[2];
    int go[2];
};

// A child that opens the file, says so, waits for the start, then saves its
// own skill value.
std::function<std::string()> saverAt(const StartingLine& line, const std::string& path,
                                     std::uint8_t skill) {
    return testsupport::startChild([=] {
        CharacterImage image;
        const auto read = testsupport::readOutcome(path, &image);
        image.SkillBlock[0] = skill;
        char byte = 0;
        if (::write(line.ready[1], "r", 1) != 1 || ::read(line.go[0], &byte, 1) != 1)
            return std::string("no start signal");
        return read == "read" ? testsupport::saveOutcome(path, image) : read;
    });
}

// Both savers opened the same bytes: the second to come must see the first's
// change and be refused, never overwrite it. Measured over many rounds, since
// the unsafe interleaving is a matter of timing.
TEST(SaveTogether, OfTwoSaversReleasedAtOneInstantExactlyOneSavesAndItsChangeStays) {
    const testsupport::ScratchDataHome dataHome;
    const testsupport::TempDir dir;
    const std::string path = dir.file("hero.chr");
    const CharacterFileBuilder builder;
    constexpr int kRounds = 100;
    int bothSaved = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        builder.writeTo(path);
        StartingLine line{};
        ASSERT_EQ(::pipe(line.ready), 0);
        ASSERT_EQ(::pipe(line.go), 0);
        auto first = saverAt(line, path, 1);
        auto second = saverAt(line, path, 2);
        char signals[2];
        ssize_t got = 0;
        for (ssize_t n = 1; got < 2 && n > 0; got += n > 0 ? n : 0)
            n = ::read(line.ready[0], signals + got, static_cast<std::size_t>(2 - got));
        EXPECT_EQ(got, 2);
        EXPECT_EQ(::write(line.go[1], "gg", 2), 2);
        for (int fd : {line.ready[0], line.ready[1], line.go[0], line.go[1]}) ::close(fd);
        const std::string outcomes[] = {first(), second()};
        const bool firstSaved = outcomes[0] == "saved";
        const bool secondSaved = outcomes[1] == "saved";
        bothSaved += firstSaved && secondSaved;
        if (firstSaved == secondSaved) {
            ADD_FAILURE() << outcomes[0] << " / " << outcomes[1];
            continue;
        }
        EXPECT_EQ(outcomes[firstSaved ? 1 : 0], kChanged);
        EXPECT_EQ(readFileBytes(path),
                  CharacterFileBuilder(builder).skill(0, firstSaved ? 1 : 2).bytes());
    }
    std::printf("both savers reported success in %d of %d rounds\n", bothSaved, kRounds);
}

const std::string kOpenElsewhere = testsupport::refused(
    "The character file is open in another program (is the game running?); close it, then save "
    "again.");

// A child that holds `path` open with `flags`, and a read lease on it when
// `lease`, until the parent closes its end of `release`.
std::function<std::string()> holderOf(const std::string& path, int flags, bool lease, int ready,
                                      const int (&release)[2]) {
    return testsupport::startChild([=, release = release[0], parentsEnd = release[1]] {
        ::close(parentsEnd);
        const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
        const bool leased = !lease || (fd != -1 && ::fcntl(fd, F_SETLEASE, F_RDLCK) == 0);
        char byte = 0;
        if (::write(ready, "r", 1) != 1 || fd == -1 || !leased)
            return std::string("cannot open");
        const bool released = ::read(release, &byte, 1) >= 0;
        ::close(fd);
        return std::string(released ? "held" : "not released");
    });
}

// An opened character with an edit to save.
class SaveBesideAnOpen : public ::testing::Test {
  protected:
    void SetUp() override {
        builder.writeTo(path);
        ASSERT_EQ(testsupport::readOutcome(path, &image), "read");
        image.SkillBlock[0] = 7;
    }

    const testsupport::ScratchDataHome dataHome;
    const testsupport::TempDir dir;
    const std::string path = dir.file("hero.chr");
    const CharacterFileBuilder builder;
    CharacterImage image;
};

// The game keeps its save open while it runs and writes it again later: a
// replace under it would be lost, so the save is refused before its backup.
TEST_F(SaveBesideAnOpen, FileHeldOpenByAnotherProgramIsRefusedBeforeTheBackup) {
    const struct {
        const char* name;
        int flags;
        bool lease;
    } holders[] = {{"read-only", O_RDONLY, false},
                   {"read-write", O_RDWR, false},
                   {"read lease", O_RDONLY, true}};
    for (const auto& how : holders) {
        SCOPED_TRACE(how.name);
        int ready[2];
        int release[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(release), 0);
        auto holder = holderOf(path, how.flags, how.lease, ready[1], release);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);
        EXPECT_EQ(testsupport::saveOutcome(path, image), kOpenElsewhere);
        ::close(release[1]);
        EXPECT_EQ(holder(), "held");
        for (int fd : {ready[0], ready[1], release[0]}) ::close(fd);
        EXPECT_EQ(readFileBytes(path), builder.bytes());
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"hero.chr"});
        EXPECT_FALSE(std::filesystem::exists(dataHome.backupsOf("hero.chr")));
    }
    EXPECT_EQ(testsupport::saveOutcome(path, image), "saved");  // once it is closed
}

// An open between the lease and the commit breaks the lease: the save stops
// there, the file untouched and its backup gone again.
TEST_F(SaveBesideAnOpen, FileOpenedWhileBeingSavedStopsTheSaveBeforeTheCommit) {
    int opened = -1;
    int openError = 0;
    std::string outcome;
    {
        testsupport::FaultInjector watching;
        std::size_t leases = 0;
        watching.watch([&](fileio::Call call) {
            // The second lease call is the check just before the rename.
            if (call == fileio::Call::Lease && ++leases == 2)
                opened = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            openError = errno;
        });
        outcome = testsupport::saveOutcome(path, image);
    }
    EXPECT_EQ(outcome, kOpenElsewhere);
    EXPECT_EQ(opened, -1);  // the open waits for the lease, and tells why
    EXPECT_EQ(openError, EWOULDBLOCK);
    EXPECT_EQ(readFileBytes(path), builder.bytes());
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"hero.chr"});
    // The backup it wrote is taken away again: the file was never touched.
    EXPECT_EQ(testsupport::namesIn(dataHome.backupsOf("hero.chr")), std::vector<std::string>{});
}

}  // namespace
