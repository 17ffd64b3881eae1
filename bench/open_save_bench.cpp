// The open and the save of a whole character against the bare system calls
// they cannot avoid, on a 661-byte file and on a 1 MiB file with the same
// first bytes. The save's figure includes its backup.
#include <benchmark/benchmark.h>

#include <linux/magic.h>
#include <sys/statfs.h>

#include <array>

#include "character_file_builder.h"
#include "charfile/character_file.h"
#include "posix_floors.h"
#include "ratio_report.h"
#include "scratch_base.h"
#include "scratch_data_home.h"
#include "temp_dir.h"

namespace {

std::string gScratchBase;

// One folder per benchmark so that the save's new files never meet, and a
// name per size, so that each size's backups are a folder of their own. Both
// presence bytes 0xFF and a value in every region; a large file goes on after
// the skills, as a game file with more in it would.
struct SampleFile {
    testsupport::TempDir folder{gScratchBase};
    std::vector<std::uint8_t> bytes;
    std::string path;

    explicit SampleFile(std::size_t size)
        : bytes(testsupport::CharacterFileBuilder().name("Benchmarker").size(size).bytes()),
          path(folder.file("character-" + std::to_string(size))) {
        testsupport::writeFileBytes(path, bytes);
    }
};

void openCharacter(benchmark::State& state) {
    const SampleFile sample(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(charfile::ReadCharacter(sample.path));
    }
}

void openFloor(benchmark::State& state) {
    const SampleFile sample(static_cast<std::size_t>(state.range(0)));
    std::array<std::uint8_t, bench::kSmallCharacterSize> buffer{};
    for (auto _ : state) {
        bench::bareOpenRead(sample.path, buffer.data(), buffer.size());
        benchmark::DoNotOptimize(buffer);
    }
}

// Each save changes a skill back and forth, so that each writes a backup of
// what the one before saved, as saves of an edited character do.
void saveCharacter(benchmark::State& state) {
    const SampleFile sample(static_cast<std::size_t>(state.range(0)));
    charfile::CharacterImage image = charfile::ReadCharacter(sample.path);
    for (auto _ : state) {
        image.SkillBlock[0] = static_cast<std::uint8_t>(image.SkillBlock[0] ^ 1);
        image = charfile::SaveCharacter(sample.path, image);
    }
}

void saveFloor(benchmark::State& state) {
    const SampleFile sample(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        bench::bareReplace(sample.folder.path().string(), sample.path, sample.bytes);
    }
}

void durableSaveFloor(benchmark::State& state) {
    const SampleFile sample(static_cast<std::size_t>(state.range(0)));
    const testsupport::TempDir backups{gScratchBase};
    for (auto _ : state) {
        bench::durableBackupAndReplace(backups.path().string(), sample.folder.path().string(),
                                       sample.path, sample.bytes, sample.bytes);
    }
}

constexpr std::int64_t kSmall = bench::kSmallCharacterSize;
constexpr std::int64_t kLarge = bench::kLargeCharacterSize;

BENCHMARK(openCharacter)->Name("open/ReadCharacter")->Arg(kSmall)->Arg(kLarge)->UseRealTime();
BENCHMARK(openFloor)->Name("open/floor")->Arg(kSmall)->Arg(kLarge)->UseRealTime();
BENCHMARK(saveCharacter)->Name("save/SaveCharacter")->Arg(kSmall)->Arg(kLarge)->UseRealTime();
BENCHMARK(saveFloor)->Name("save/floor")->Arg(kSmall)->Arg(kLarge)->UseRealTime();
BENCHMARK(durableSaveFloor)->Name("save/durable_floor")->Arg(kSmall)->Arg(kLarge)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    gScratchBase = bench::scratchBase(argc, argv);
    // The saves' backups go to a scratch data folder, never the machine's own.
    const testsupport::ScratchDataHome dataHome{gScratchBase};
    // In memory a flush costs nothing, and the save's own steps show in full.
    struct statfs where {};
    const bool inMemory =
        ::statfs(gScratchBase.c_str(), &where) == 0 && where.f_type == TMPFS_MAGIC;
    const double saveGoal = inMemory ? 2.0 : 1.25;
    const std::string small = "/" + std::to_string(kSmall);
    const std::string large = "/" + std::to_string(kLarge);
    bench::RatioReporter reporter(
        {
            {"open/ReadCharacter" + small, "open/floor" + small, 1.25},
            {"open/ReadCharacter" + large, "open/floor" + large, 1.25},
            {"save/SaveCharacter" + small, "save/durable_floor" + small, saveGoal},
            {"save/SaveCharacter" + large, "save/durable_floor" + large, saveGoal},
            // What safety costs: against a replace that keeps no durable backup.
            {"save/SaveCharacter" + small, "save/floor" + small, 0},
            {"save/SaveCharacter" + large, "save/floor" + large, 0},
        },
        {});
    return bench::runBenchmarks(argc, argv, reporter);
}
