// The window's work around the file: from a read character to every row's
// text, and the save's conversion of the rows back into a CharacterImage.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <iterator>

#include "character_image.h"
#include "ratio_report.h"
#include "rows.h"

namespace {

// What a read of a character with both presence bytes 0xFF gives: every row
// holds a number.
charfile::CharacterImage readCharacter() {
    charfile::CharacterImage image;
    const char name[] = "Benchmarker";
    std::copy(std::begin(name), std::end(name), image.HeaderBlock.begin());
    image.HeaderBlock[charfile::kStatusByte] = 4;
    image.HeaderBlock[charfile::kDifficultyByte] = 5;
    image.HeaderBlock[charfile::kClassByte] = 3;
    image.HeaderBlock[charfile::kLevelByte] = 42;
    image.AttributeBlock = {-1, 250, 31000, 2147483647, 17, 23};
    charfile::setVital(image, charfile::kLifeAt, 1234);
    charfile::setVital(image, charfile::kManaAt, 567);
    charfile::setVital(image, charfile::kStaminaAt, 890);
    image.WealthBlock = {9876543, -2147483647 - 1, 654321};
    for (std::size_t i = 0; i < image.SkillBlock.size(); ++i) {
        image.SkillBlock[i] = static_cast<std::uint8_t>(i * 9);
    }
    image.StatPresence = 0xFF;
    image.WealthPresence = 0xFF;
    image.VitalsOffset = 594;
    image.LevelOffset = 613;
    image.WealthOffset = 617;
    image.SkillOffset = 631;
    image.LevelWord = 42;
    return image;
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
    const charfile::CharacterImage image = readCharacter();
    for (auto _ : state) {
        benchmark::DoNotOptimize(editor::attributeValueTexts(image));
        benchmark::DoNotOptimize(editor::skillValueTexts(image));
    }
}

void rowsToImage(benchmark::State& state) {
    const charfile::CharacterImage image = readCharacter();
    const editor::EditedRows rows = editedRows(image);
    for (auto _ : state) {
        benchmark::DoNotOptimize(editor::applyEditedRows(image, rows));
    }
}

BENCHMARK(rowTexts)->Name("fill/rowTexts")->UseRealTime();
BENCHMARK(rowsToImage)->Name("save/applyEditedRows")->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter({}, {
                                          {"fill/rowTexts", 1e-3},
                                          {"save/applyEditedRows", 1e-3},
                                      });
    return bench::runBenchmarks(argc, argv, reporter);
}
