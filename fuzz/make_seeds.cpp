// Writes the seed corpora of the fuzz targets into the folder given: a full
// file for every listed pair of presence bytes, files cut at each region's end
// for the smallest and the largest layout, and the conversion's edge texts.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "character_file_builder.h"
#include "charfile/character_file.h"
#include "charfile/layout.h"
#include "cli/character_json.h"
#include "layout_reference.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;

// These bytes lie past the farthest region, so every seed holds data that no region covers and
// that a read or an unedited save must leave as it is.
constexpr std::size_t kTrailingBytes = 16;

// A character of the builder: a name, and its pattern of values elsewhere.
std::vector<std::uint8_t> character(std::uint8_t stat, std::uint8_t wealth) {
    // The file's size is the pair's full length plus the trailing bytes, so fullLength must return
    // a value for `stat` and `wealth`.
    return testsupport::CharacterFileBuilder()
        .statPresence(stat)
        .wealthPresence(wealth)
        .name("Seed")
        .size(*fuzz::fullLength(stat, wealth) + kTrailingBytes)
        .bytes();
}

std::string hex(std::uint8_t value) {
    // Holds two hex digits and the terminator: 0x1F gives "1F" and 0x0A gives "0A".
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

void writeCharacterSeeds(const fs::path& folder) {
    // Writes one full file per pair of the listed tables, named by both bytes, such as
    // layout_1F_0A.
    for (std::uint8_t stat : testsupport::kListedStatPresence)
        for (std::uint8_t wealth : testsupport::kListedWealthPresence)
            testsupport::writeFileBytes(folder / ("layout_" + hex(stat) + "_" + hex(wealth)),
                                        character(stat, wealth));
    // These are the ends of the two fixed regions, which every layout shares.
    const std::size_t regionEnds[] = {charfile::kHeaderOffset + charfile::kHeaderSize,
                                      charfile::kAttributeOffset + charfile::kAttributeSize};
    for (auto [stat, wealth] : {std::pair<std::uint8_t, std::uint8_t>{0xCF, 0x1F}, {0xFF, 0xFF}}) {
        const std::vector<std::uint8_t> full = character(stat, wealth);
        // The cut points are an empty file, the end of each fixed region, and the end of the last
        // region that the layout places.
        std::vector<std::size_t> cuts = {0, regionEnds[0], regionEnds[1],
                                         *fuzz::fullLength(stat, wealth)};
        for (std::size_t end : cuts)
            for (std::size_t length : {end - (end > 0), end}) {
                const std::vector<std::uint8_t> cut(full.begin(), full.begin() + length);
                testsupport::writeFileBytes(folder / ("short_" + hex(stat) + "_" + hex(wealth) +
                                                      "_" + std::to_string(length)),
                                            cut);
            }
    }
}

void writeConversionSeeds(const fs::path& folder) {
    const char* texts[] = {"",
                           "0",
                           "-0",
                           "+0",
                           "7",
                           "  12",
                           " ",
                           "+",
                           "-",
                           "--1",
                           "+-1",
                           "0012",
                           "12 ",
                           "1e3",
                           "0x10",
                           "2147483647",
                           "2147483648",
                           "-2147483648",
                           "-2147483649",
                           "99999999999",
                           "$",
                           "$0",
                           "$ff",
                           "$FFFFFFFF",
                           "$100000000",
                           "$7fffffff",
                           "$G",
                           "-$1",
                           " $1A",
                           "\t1",
                           "00000000002147483647"};
    int index = 0;
    // Each text becomes a file of its bytes alone, with no terminator, so the empty text gives an
    // empty file.
    for (const std::string text : texts) {
        testsupport::writeFileBytes(folder / ("text_" + std::to_string(index++)),
                                    std::vector<std::uint8_t>(text.begin(), text.end()));
    }
}

// A character and a JSON text: the export of each listed layout, and presets.
void writeImportSeeds(const fs::path& folder) {
    // These four JSON texts are taken in turn, one for each listed pair.
    const std::string presets[] = {
        R"({"format": "duskmarrow-character/1", "class": "Paladin", "skills": {"Smite": 20}})",
        R"({"format": "duskmarrow-character/1", "attributes": {"Level": 50, "Stash": null}})",
        R"({"format": "duskmarrow-character/1", "profi": "Yes", "difficulty": "hell"})",
        R"({"format": "duskmarrow-character/1", "skills": {"Skill 1": 3, "skill 30": 255}})"};
    int index = 0;
    for (std::uint8_t stat : testsupport::kListedStatPresence)
        for (std::uint8_t wealth : testsupport::kListedWealthPresence) {
            const std::vector<std::uint8_t> file = character(stat, wealth);
            const std::string name = folder / ("import_" + hex(stat) + "_" + hex(wealth));
            testsupport::writeFileBytes(name, file);
            // The export comes from reading the file just written, so it describes the same
            // character as the seed's file.
            const std::string exported =
                cli::jsonText(cli::characterJson(charfile::ReadCharacter(name)), 2);
            for (const std::string& json : {exported, presets[index++ % 4]}) {
                // The two-byte prefix, low byte first, is the file length that the import target
                // reads back: a 600-byte file gives 0x58 0x02.
                std::vector<std::uint8_t> seed{static_cast<std::uint8_t>(file.size()),
                                               static_cast<std::uint8_t>(file.size() >> 8)};
                seed.insert(seed.end(), file.begin(), file.end());
                seed.insert(seed.end(), json.begin(), json.end());
                testsupport::writeFileBytes(name + (json == exported ? "_export" : "_preset"),
                                            seed);
            }
            // The plain file was needed only for the read above, so only the two seeds for each
            // pair stay.
            fs::remove(name);
        }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds FOLDER\n");
        return 2;
    }
    const fs::path root = argv[1];
    // The read target and the round-trip target both take raw character files, so they get the
    // same seeds.
    for (const char* target : {"read_character_fuzz", "save_round_trip_fuzz"}) {
        fs::create_directories(root / target);
        writeCharacterSeeds(root / target);
    }
    fs::create_directories(root / "str_to_int_fuzz");
    writeConversionSeeds(root / "str_to_int_fuzz");
    fs::create_directories(root / "import_fuzz");
    writeImportSeeds(root / "import_fuzz");
    return 0;
}
