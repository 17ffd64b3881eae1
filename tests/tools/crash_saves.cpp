// Kills a saving process (SIGKILL) at random moments and counts what each kill
// leaves: files beside the character, hidden files among the backups, a torn
// character file or a torn backup. Not a test: it prints the figures.
//   crash_saves [KILLS]
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "character_file_builder.h"
#include "charfile/character_file.h"
#include "scratch_data_home.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using testsupport::CharacterFileBuilder;

namespace {

// Saves the two versions in turn until killed.
[[noreturn]] void saveForever(const std::string& path) {
    // Reads the image once; each save returns the image used for the next save.
    charfile::CharacterImage image = charfile::ReadCharacter(path);
    // Alternates turn between 0 and 1, the values of skill 0 in versionA and versionB, so every
    // complete save leaves one of the two.
    for (std::uint8_t turn = 0;; turn = static_cast<std::uint8_t>(turn ^ 1)) {
        image.SkillBlock[0] = turn;
        image = charfile::SaveCharacter(path, image);
    }
}

// tv_sec is 0, so the pause must stay under a second: at most 20000 µs gives 20,000,000 ns.
void pause(std::chrono::microseconds length) {
    const timespec wait{0, static_cast<long>(length.count()) * 1000};
    ::nanosleep(&wait, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    // Defaults to 200 kills; a non-numeric argument gives 0, which makes no kills.
    const int kills = argc > 1 ? std::atoi(argv[1]) : 200;
    // Declared before the folder, so every backup goes into the scratch data home rather than the
    // machine's own.
    const testsupport::ScratchDataHome dataHome;
    const testsupport::TempDir dir;
    const std::string path = dir.file("hero.chr");
    const std::string backups = dataHome.backupsOf("hero.chr");
    const CharacterFileBuilder builder;
    // Copies of the one builder, so the two versions differ only in skill 0.
    const auto versionA = CharacterFileBuilder(builder).skill(0, 0).bytes();
    const auto versionB = CharacterFileBuilder(builder).skill(0, 1).bytes();
    // Written directly rather than saved, so the run starts with no backup.
    testsupport::writeFileBytes(path, versionA);

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> moment(0, 20000);  // several saves' worth, in µs
    int besideFile = 0, hiddenBackups = 0, tornFiles = 0, tornBackups = 0, leftAnything = 0;
    for (int kill = 0; kill < kills; ++kill) {
        // The child saves until killed, and the parent picks the moment.
        const pid_t child = ::fork();
        if (child == 0)
            saveForever(path);
        pause(std::chrono::microseconds(moment(random)));
        ::kill(child, SIGKILL);
        // Reaps the child so that no write is still under way while its leftovers are checked.
        int status = 0;
        ::waitpid(child, &status, 0);

        bool left = false;
        // Anything in the folder besides hero.chr is counted and removed, so each round starts
        // clean.
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            if (entry.path().filename() != "hero.chr") {
                ++besideFile;
                if (std::getenv("CRASH_SAVES_NAMES"))
                    std::printf("%s\n", entry.path().filename().c_str());
                left = true;
                fs::remove(entry.path());
            }
        }
        const auto bytes = testsupport::readFileBytes(path);
        // A file equal to neither version is torn; it is reset to versionA for the next round.
        if (bytes != versionA && bytes != versionB) {
            ++tornFiles;
            left = true;
            testsupport::writeFileBytes(path, versionA);
        }
        // The backups folder exists only once a save has made a backup.
        if (fs::exists(backups)) {
            for (const auto& entry : fs::directory_iterator(backups)) {
                const std::string name = entry.path().filename().string();
                // A name starting with a dot counts as a hidden backup and is removed without its
                // contents being checked.
                if (name.front() == '.') {
                    ++hiddenBackups;
                    left = true;
                    fs::remove(entry.path());
                    continue;
                }
                const auto copy = testsupport::readFileBytes(entry.path().string());
                // Every backup must equal one of the two versions; any other backup is torn and is
                // removed.
                if (copy != versionA && copy != versionB) {
                    ++tornBackups;
                    left = true;
                    fs::remove(entry.path());
                }
            }
        }
        // Counts kills that left at least one thing, not the things themselves.
        leftAnything += left ? 1 : 0;
    }
    std::printf(
        "%d kills: %d left anything (%d files beside the character, %d hidden backups, "
        "%d torn character files, %d torn backups)\n",
        kills, leftAnything, besideFile, hiddenBackups, tornFiles, tornBackups);
    return 0;
}
