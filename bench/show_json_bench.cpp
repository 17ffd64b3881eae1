// The parts of `show --json` of one file, in process, to give their share of
// the tool's time: the read, the rows' view of it, the JSON object and its text.
#include <benchmark/benchmark.h>

#include "character_file_builder.h"
#include "charfile/character_file.h"
#include "cli/character_json.h"
#include "cli/fields.h"
#include "scratch_base.h"
#include "temp_dir.h"

namespace {

const std::string& characterPath() {
    static const testsupport::TempDir folder;
    static const std::string path = testsupport::CharacterFileBuilder()
                                        .size(bench::kSmallCharacterSize)
                                        .writeTo(folder.file("c.chr"));
    return path;
}

void showJson_read(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(charfile::ReadCharacter(characterPath()));
}

void showJson_rows(benchmark::State& state) {
    const charfile::CharacterImage image = charfile::ReadCharacter(characterPath());
    for (auto _ : state) benchmark::DoNotOptimize(cli::shownOf(image));
}

void showJson_json(benchmark::State& state) {
    const charfile::CharacterImage image = charfile::ReadCharacter(characterPath());
    const std::string file = characterPath();
    for (auto _ : state) benchmark::DoNotOptimize(cli::jsonText(cli::characterJson(image, &file)));
}

}  // namespace

BENCHMARK(showJson_read);
BENCHMARK(showJson_rows);
BENCHMARK(showJson_json);
BENCHMARK_MAIN();
