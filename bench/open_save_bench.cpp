// The open and the save of a whole character against the bare system calls
// they cannot avoid, on a 661-byte file and on a 1 MiB file with the same
// first bytes. The save's figure includes its backup.
#include <benchmark/benchmark.h>

#include <linux/magic.h>
#include <sys/statfs.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>

#include "character_file_builder.h"
#include "charfile/character_file.h"
#include "posix_floors.h"
#include "ratio_report.h"
#include "save_floor.h"
#include "scratch_base.h"
#include "scratch_data_home.h"
#include "temp_dir.h"

namespace {

std::string gScratchBase;

// A folder of its own for each measure and size, so that the save's new files
// never meet, kept for the whole run: each repetition goes on with the same
// history, as a player's saves of one file do, instead of starting another
// one beside the last. Both presence bytes 0xFF and a value in every region;
// a large file goes on after the skills, as a game file with more in it would.
struct SampleFile {
    testsupport::TempDir folder{gScratchBase};
    testsupport::TempDir dataHome{gScratchBase};  // for a floor's backups
    std::vector<std::uint8_t> bytes;
    std::string path;

    SampleFile(const std::string& name, std::size_t size)
        : bytes(testsupport::CharacterFileBuilder().name("Benchmarker").size(size).bytes()),
          path(folder.file(name + "-" + std::to_string(size))) {
        testsupport::writeFileBytes(path, bytes);
    }
};

SampleFile& sample(const std::string& measure, std::int64_t size,
                   const std::string& name = "character") {
    static std::map<std::tuple<std::string, std::int64_t>, std::unique_ptr<SampleFile>> samples;
    auto& kept = samples[{measure, size}];
    if (!kept)
        kept = std::make_unique<SampleFile>(name, static_cast<std::size_t>(size));
    return *kept;
}

void openCharacter(benchmark::State& state) {
    const SampleFile& file = sample("open", state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(charfile::ReadCharacter(file.path));
    }
}

void openFloor(benchmark::State& state) {
    const SampleFile& file = sample("open", state.range(0));
    std::array<std::uint8_t, bench::kSmallCharacterSize> buffer{};
    for (auto _ : state) {
        bench::bareOpenRead(file.path, buffer.data(), buffer.size());
        benchmark::DoNotOptimize(buffer);
    }
}

// Each save changes a skill back and forth, so that each writes a backup of
// what the one before saved, as saves of an edited character do.
void saveRepeatedly(benchmark::State& state, const SampleFile& file) {
    charfile::CharacterImage image = charfile::ReadCharacter(file.path);
    for (auto _ : state) {
        image.SkillBlock[0] = static_cast<std::uint8_t>(image.SkillBlock[0] ^ 1);
        image = charfile::SaveCharacter(file.path, image);
    }
}

void saveCharacter(benchmark::State& state) {
    saveRepeatedly(state, sample("save", state.range(0)));
}

// Other files of the same name, saved from other folders, each leave a
// history of one backup in the same backups folder.
void addOtherHistories(const std::string& fileName, int count) {
    const testsupport::TempDir others{gScratchBase};
    for (int i = 0; i < count; ++i) {
        const testsupport::TempDir folder{others.path()};
        const std::string path = folder.file(fileName);
        testsupport::writeFileBytes(
            path, testsupport::CharacterFileBuilder().name("Other").size(661).bytes());
        charfile::CharacterImage image = charfile::ReadCharacter(path);
        image.SkillBlock[0] = static_cast<std::uint8_t>(image.SkillBlock[0] ^ 1);
        charfile::SaveCharacter(path, image);
    }
}

void saveBesideHistories(benchmark::State& state) {
    const int histories = static_cast<int>(state.range(0));
    const std::string name = "beside-" + std::to_string(histories);
    static std::map<int, bool> made;
    if (!made[histories]) {
        addOtherHistories(name + "-" + std::to_string(bench::kSmallCharacterSize), histories);
        made[histories] = true;
    }
    saveRepeatedly(state, sample(name, bench::kSmallCharacterSize, name));
}

// The floor in a backups folder that holds as many other names as 200
// histories of one backup each: what listing them costs the system itself.
void minimumFloorBesideHistories(benchmark::State& state) {
    const int histories = static_cast<int>(state.range(0));
    const std::string name = "floor-beside-" + std::to_string(histories);
    SampleFile& file = sample(name, bench::kSmallCharacterSize, name);
    static std::map<int, bool> made;
    if (!made[histories]) {
        const auto backups = file.dataHome.path() / "duskmarrow-editor" / "backups" /
                             (name + "-" + std::to_string(bench::kSmallCharacterSize));
        std::filesystem::create_directories(backups);
        std::filesystem::permissions(backups.parent_path().parent_path(),
                                     std::filesystem::perms::owner_all);
        std::filesystem::permissions(backups.parent_path(), std::filesystem::perms::owner_all);
        std::filesystem::permissions(backups, std::filesystem::perms::owner_all);
        for (int i = 0; i < histories; ++i) {
            char other[32];
            std::snprintf(other, sizeof other, "x%05d-20261217T120000Z", i);
            testsupport::writeFileBytes((backups / other).string(), file.bytes);
            testsupport::writeFileBytes((backups / (std::string(other) + ".origin")).string(), {1});
        }
        made[histories] = true;
    }
    for (auto _ : state) {
        bench::promisedSave(file.dataHome.path().string(), file.path,
                            bench::BackupsFlush::BeforeNewFileNamed);
    }
}

void promisedFloor(benchmark::State& state) {
    const SampleFile& file = sample("promised_floor", state.range(0));
    for (auto _ : state) {
        bench::promisedSave(file.dataHome.path().string(), file.path,
                            bench::BackupsFlush::AfterNewFileNamed);
    }
}

void minimumFloor(benchmark::State& state) {
    const SampleFile& file = sample("minimum_floor", state.range(0));
    for (auto _ : state) {
        bench::promisedSave(file.dataHome.path().string(), file.path,
                            bench::BackupsFlush::BeforeNewFileNamed);
    }
}

void durableSaveFloor(benchmark::State& state) {
    const SampleFile& file = sample("durable_floor", state.range(0));
    for (auto _ : state) {
        bench::durableBackupAndReplace(file.dataHome.path().string(), file.folder.path().string(),
                                       file.path, file.bytes, file.bytes);
    }
}

void saveFloor(benchmark::State& state) {
    const SampleFile& file = sample("replace_floor", state.range(0));
    for (auto _ : state) {
        bench::bareReplace(file.folder.path().string(), file.path, file.bytes);
    }
}

constexpr std::int64_t kSmall = bench::kSmallCharacterSize;
constexpr std::int64_t kLarge = bench::kLargeCharacterSize;

BENCHMARK(openCharacter)->Name("open/ReadCharacter")->Arg(kSmall)->Arg(kLarge)->UseRealTime();
BENCHMARK(openFloor)->Name("open/floor")->Arg(kSmall)->Arg(kLarge)->UseRealTime();
BENCHMARK(saveCharacter)->Name("save/SaveCharacter")->Arg(kSmall)->Arg(kLarge)->UseRealTime();
BENCHMARK(minimumFloor)->Name("save/minimum_floor")->Arg(kSmall)->Arg(kLarge)->UseRealTime();
BENCHMARK(promisedFloor)->Name("save/promised_floor")->Arg(kSmall)->Arg(kLarge)->UseRealTime();
BENCHMARK(durableSaveFloor)->Name("save/durable_floor")->Arg(kSmall)->Arg(kLarge)->UseRealTime();
BENCHMARK(saveFloor)->Name("save/floor")->Arg(kSmall)->Arg(kLarge)->UseRealTime();
BENCHMARK(saveBesideHistories)->Name("save/beside_histories")->Arg(0)->Arg(200)->UseRealTime();
BENCHMARK(minimumFloorBesideHistories)
    ->Name("save/minimum_floor_beside_histories")
    ->Arg(0)
    ->Arg(200)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    gScratchBase = bench::scratchBase(argc, argv);
    // The saves' backups go to a scratch data folder, never the machine's own.
    const testsupport::ScratchDataHome dataHome{gScratchBase};
    // In memory a flush costs nothing, and the save's own steps show in full.
    struct statfs where {};
    const bool inMemory =
        ::statfs(gScratchBase.c_str(), &where) == 0 && where.f_type == TMPFS_MAGIC;
    const double saveGoal = inMemory ? 1.5 : 1.1;
    const std::string small = "/" + std::to_string(kSmall);
    const std::string large = "/" + std::to_string(kLarge);
    std::vector<bench::Comparison> comparisons{
        {"open/ReadCharacter" + small, "open/floor" + small, 1.25},
        {"open/ReadCharacter" + large, "open/floor" + large, 1.25},
        {"save/beside_histories/200", "save/beside_histories/0", 1.1},
        // The same for the floor: what the system's listing of those names costs.
        {"save/minimum_floor_beside_histories/200", "save/minimum_floor_beside_histories/0", 0},
        {"save/beside_histories/200", "save/minimum_floor_beside_histories/200", 0},
    };
    for (const std::string& size : {small, large}) {
        comparisons.push_back({"save/SaveCharacter" + size, "save/minimum_floor" + size, saveGoal});
    }
    // The floors that keep fewer promises, or keep them in the slower order.
    for (const char* floor : {"save/promised_floor", "save/durable_floor", "save/floor"}) {
        for (const std::string& size : {small, large})
            comparisons.push_back({"save/SaveCharacter" + size, floor + size, 0});
    }
    for (const std::string& size : {small, large})
        comparisons.push_back({"save/promised_floor" + size, "save/minimum_floor" + size, 0});
    bench::RatioReporter reporter(std::move(comparisons), {});
    return bench::runBenchmarks(argc, argv, reporter);
}
