// Another program that writes a new copy of the file and renames it over the
// file (a sync client, a game's own saver), again and again while the editor
// saves: a save that commits after such a rename must not undo that version.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <random>
#include <thread>

#include "character_file_builder.h"
#include "charfile/character_file.h"
#include "child_process.h"
#include "scratch_data_home.h"
#include "temp_dir.h"

using testsupport::CharacterFileBuilder;

namespace {

constexpr std::size_t kFileSize = 1000;
constexpr off_t kVersionAt = 996;  // past every region: kept by every save

// The number of rounds: 600, or DUSKMARROW_RACE_ROUNDS for a longer measure.
int rounds() {
    const char* asked = std::getenv("DUSKMARROW_RACE_ROUNDS");
    const int count = asked ? std::atoi(asked) : 0;
    return count > 0 ? count : 600;
}

std::vector<std::uint8_t> withVersion(std::vector<std::uint8_t> bytes, std::uint32_t version) {
    std::memcpy(bytes.data() + kVersionAt, &version, sizeof version);
    return bytes;
}

// The other program, in a child: each round it looks at the file, then after
// a random moment renames its next version over it. A file that shows an
// older version than the one it put there last means a save undid that one.
// It looks without waiting on the editor's lease, as such programs do.
std::string renameAgainAndAgain(const std::string& path, const std::vector<std::uint8_t>& bytes,
                                std::chrono::microseconds longestPause,
                                const std::atomic<bool>& stop) {
    std::mt19937 random(12345);
    std::uint32_t placed = 0;
    int undone = 0;
    const std::string fresh = path + ".sync-tmp";
    // The version the file shows; 0 when it cannot be looked at without waiting.
    const auto shown = [&] {
        std::uint32_t version = 0;
        const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd == -1)
            return placed;
        if (::pread(fd, &version, sizeof version, kVersionAt) != sizeof version)
            version = placed;
        ::close(fd);
        return version;
    };
    while (!stop.load()) {
        // Looked at twice: a save that exchanged the names and finds another
        // file than it read shows its own for a moment before it exchanges
        // them back; what lasts is what counts.
        if (shown() < placed) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            if (shown() < placed)
                ++undone;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % longestPause.count()));
        const auto next = withVersion(bytes, placed + 1);
        const int out = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (out == -1 ||
            ::write(out, next.data(), next.size()) != static_cast<ssize_t>(next.size()))
            return "cannot write the copy";
        ::close(out);
        if (::rename(fresh.c_str(), path.c_str()) != 0)
            return "cannot rename the copy";
        ++placed;
    }
    return "undone " + std::to_string(undone) + " of " + std::to_string(placed);
}

class RenameRace : public ::testing::TestWithParam<bool> {};

TEST_P(RenameRace, NoVersionRenamedInIsUndone) {
    const bool inMemory = GetParam();
    // About as long as a save takes there, so that many saves succeed and the
    // renames fall at every moment of one.
    const std::chrono::microseconds pause(inMemory ? 1500 : 20000);
    const testsupport::ScratchDataHome dataHome(testsupport::memoryBackedBase());
    const testsupport::TempDir dir =
        inMemory ? testsupport::TempDir(testsupport::memoryBackedBase()) : testsupport::TempDir();
    const std::string path = dir.file("hero.chr");
    const auto bytes = withVersion(CharacterFileBuilder().size(kFileSize).bytes(), 0);
    testsupport::writeFileBytes(path, bytes);

    auto* stop = static_cast<std::atomic<bool>*>(::mmap(nullptr, sizeof(std::atomic<bool>),
                                                        PROT_READ | PROT_WRITE,
                                                        MAP_SHARED | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(stop, MAP_FAILED);
    new (stop) std::atomic<bool>(false);
    const auto renamer =
        testsupport::startChild([&] { return renameAgainAndAgain(path, bytes, pause, *stop); });
    int saved = 0;
    for (int round = 0; round < rounds(); ++round) {
        try {
            charfile::CharacterImage image = charfile::ReadCharacter(path);
            image.SkillBlock[0] = static_cast<std::uint8_t>(round);
            charfile::SaveCharacter(path, image);
            ++saved;
        } catch (const std::exception&) {
            // Refused as changed, or as open elsewhere: nothing undone.
        }
    }
    stop->store(true);
    const std::string outcome = renamer();
    ::munmap(stop, sizeof(std::atomic<bool>));
    std::printf("%s: %d of %d saves succeeded; %s versions renamed in\n",
                inMemory ? "tmpfs" : "disk", saved, rounds(), outcome.c_str());
    EXPECT_EQ(outcome.rfind("undone 0 of ", 0), 0u) << outcome;
    EXPECT_GT(saved, 0);
}

INSTANTIATE_TEST_SUITE_P(FileSystems, RenameRace, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "tmpfs" : "disk"; });

}  // namespace
