// The window's work around the file: from a read character to every row's
// text and into Form1, and the save's conversion of the rows back into a
// CharacterImage. No file is touched.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <algorithm>
#include <iterator>
#include <memory>

#include "charfile/character_image.h"
#include "form_test_access.h"
#include "qt/application_setup.h"
#include "qt/form1.h"
#include "ratio_report.h"
#include "rows/edited_rows.h"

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
rows::EditedRows editedRows(const charfile::CharacterImage& image) {
    rows::EditedRows rows;
    const rows::AttributeTexts attributes = rows::attributeValueTexts(image);
    const rows::SkillTexts skills = rows::skillValueTexts(image);
    for (std::size_t i = 0; i < attributes.size(); ++i) {
        rows.attributes[i] = attributes[i];
    }
    for (std::size_t i = 0; i < skills.size(); ++i) {
        rows.skills[i] = skills[i];
        rows.skillCaptions[i] = rows::skillName(3, i);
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
        benchmark::DoNotOptimize(rows::attributeValueTexts(image));
        benchmark::DoNotOptimize(rows::skillValueTexts(image));
    }
}

// A second character with other values in every row, so that each fill
// changes every text the lists show.
charfile::CharacterImage otherCharacter() {
    charfile::CharacterImage image = readCharacter();
    image.HeaderBlock[charfile::kClassByte] = 1;
    image.AttributeBlock = {12, -250, 31001, -2147483647 - 1, 18, 24};
    image.WealthBlock = {1, 2147483647, -654321};
    for (auto& skill : image.SkillBlock) skill = static_cast<std::uint8_t>(skill + 1);
    charfile::setVital(image, charfile::kLifeAt, 4321);
    image.LevelWord = 43;
    return image;
}

qtui::Form1Window* gForm = nullptr;
using FormAccess = editor::TForm1TestAccess;

// The open handler's work once the character is read: name, choices, skill
// names and every row's value.
void showCharacter(benchmark::State& state) {
    const charfile::CharacterImage characters[] = {readCharacter(), otherCharacter()};
    std::size_t next = 0;
    for (auto _ : state) {
        FormAccess::image(gForm->behaviour()) = characters[next];
        FormAccess::showCharacter(gForm->behaviour());
        next = 1 - next;
    }
}

// The save handler's work before the file: the rows and picks read from the
// window and converted into the image to save.
void saveConversion(benchmark::State& state) {
    FormAccess::image(gForm->behaviour()) = readCharacter();
    FormAccess::showCharacter(gForm->behaviour());
    for (auto _ : state) {
        benchmark::DoNotOptimize(rows::applyEditedRows(FormAccess::image(gForm->behaviour()),
                                                       FormAccess::editedRows(gForm->behaviour())));
    }
}

void rowsToImage(benchmark::State& state) {
    const charfile::CharacterImage image = readCharacter();
    const rows::EditedRows rows = editedRows(image);
    for (auto _ : state) {
        benchmark::DoNotOptimize(rows::applyEditedRows(image, rows));
    }
}

BENCHMARK(rowTexts)->Name("fill/rowTexts")->UseRealTime();
BENCHMARK(showCharacter)->Name("fill/Form1.showCharacter")->UseRealTime();
BENCHMARK(rowsToImage)->Name("save/applyEditedRows")->UseRealTime();
BENCHMARK(saveConversion)->Name("save/Form1.editedRows+applyEditedRows")->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    qtui::prepareApplication(app);
    const auto form = std::make_unique<qtui::Form1Window>();
    form->show();
    QApplication::processEvents();
    gForm = form.get();
    bench::RatioReporter reporter({}, {
                                          {"fill/rowTexts", 1e-3},
                                          {"fill/Form1.showCharacter", 1e-3},
                                          {"save/applyEditedRows", 1e-3},
                                          {"save/Form1.editedRows+applyEditedRows", 1e-3},
                                      });
    return bench::runBenchmarks(argc, argv, reporter);
}
