// The window's work around the file: from a read character to every row's
// text, and the save's conversion of the rows back into a CharacterImage.
#include <benchmark/benchmark.h>

#include "character_file.h"
#include "ratio_report.h"
#include "rows.h"
#include "sample_character.h"

namespace {

std::string gScratchBase;

charfile::CharacterImage readSample() {
    const bench::ScratchFolder folder(gScratchBase);
    const std::string path = folder.file("character");
    bench::writeWholeFile(path, bench::sampleCharacterBytes(bench::kSmallCharacterSize));
    return charfile::ReadCharacter(path);
}

// The rows as an open leaves them, every one edited as far as "Set" goes.
editor::EditedRows editedRows(const charfile::CharacterImage& image) {
    editor::EditedRows rows;
    const editor::AttributeTexts attributes = editor::attributeValueTexts(image);
    const editor::SkillTexts skills = editor::skillValueTexts(image);
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        rows.attributes[i] = attributes[i];
    }
    for (std::size_t i = 0; i < skills.size(); ++i) {
        rows.skills[i] = skills[i];
        rows.skillCaptions[i] = editor::skillName(3, i);
    }
    rows.pickedClass = 3;
    rows.pickedDifficulty = 1;
    rows.pickedProfi = 1;
    rows.levelSet = true;
    return rows;
}

void rowTexts(benchmark::State& state) {
    const charfile::CharacterImage image = readSample();
    for (auto _ : state) {
        benchmark::DoNotOptimize(editor::attributeValueTexts(image));
        benchmark::DoNotOptimize(editor::skillValueTexts(image));
    }
}

void rowsToImage(benchmark::State& state) {
    const charfile::CharacterImage image = readSample();
    const editor::EditedRows rows = editedRows(image);
    for (auto _ : state) {
        benchmark::DoNotOptimize(editor::applyEditedRows(image, rows));
    }
}

BENCHMARK(rowTexts)->Name("fill/rowTexts")->UseRealTime();
BENCHMARK(rowsToImage)->Name("save/applyEditedRows")->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    gScratchBase = bench::scratchBase(argc, argv);
    bench::RatioReporter reporter({}, {
                                          {"fill/rowTexts", 1e-3},
                                          {"save/applyEditedRows", 1e-3},
                                      });
    return bench::runBenchmarks(argc, argv, reporter);
}
