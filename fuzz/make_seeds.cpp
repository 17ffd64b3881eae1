// Writes the seed corpora of the fuzz targets into the folder given: a full
// file for every listed pair of presence bytes, files cut at each region's end
// for the smallest and the largest layout, and the conversion's edge texts.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "layout.h"
#include "layout_reference.h"

namespace {

namespace fs = std::filesystem;

constexpr std::uint8_t kStatValues[] = {0xCF, 0xDF, 0xEF, 0xFF};
constexpr std::uint8_t kWealthValues[] = {0x1F, 0x3F, 0x5F, 0x9F, 0x7F, 0xBF, 0xDF, 0xFF};
constexpr std::size_t kTrailingBytes = 16;

// A character that looks played: a name, small numbers, a pattern elsewhere.
std::vector<std::uint8_t> character(std::uint8_t stat, std::uint8_t wealth) {
    std::vector<std::uint8_t> bytes(*fuzz::fullLength(stat, wealth) + kTrailingBytes);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 37 + 11);
    const std::string name = "Seed";
    std::copy(name.begin(), name.end(), bytes.begin() + charfile::kHeaderOffset);
    bytes[charfile::kHeaderOffset + name.size()] = 0;
    bytes[charfile::kStatPresenceOffset] = stat;
    bytes[charfile::kWealthPresenceOffset] = wealth;
    return bytes;
}

void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out.flush())
        throw std::runtime_error("cannot write " + path.string());
}

std::string hex(std::uint8_t value) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

void writeCharacterSeeds(const fs::path& folder) {
    for (std::uint8_t stat : kStatValues)
        for (std::uint8_t wealth : kWealthValues)
            writeFile(folder / ("layout_" + hex(stat) + "_" + hex(wealth)),
                      character(stat, wealth));
    const std::size_t regionEnds[] = {charfile::kHeaderOffset + charfile::kHeaderSize,
                                      charfile::kAttributeOffset + charfile::kAttributeSize};
    for (auto [stat, wealth] : {std::pair<std::uint8_t, std::uint8_t>{0xCF, 0x1F}, {0xFF, 0xFF}}) {
        const std::vector<std::uint8_t> full = character(stat, wealth);
        std::vector<std::size_t> cuts = {0, regionEnds[0], regionEnds[1],
                                         *fuzz::fullLength(stat, wealth)};
        for (std::size_t end : cuts)
            for (std::size_t length : {end - (end > 0), end}) {
                const std::vector<std::uint8_t> cut(full.begin(), full.begin() + length);
                writeFile(folder / ("short_" + hex(stat) + "_" + hex(wealth) + "_" +
                                    std::to_string(length)),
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
    for (const std::string text : texts) {
        writeFile(folder / ("text_" + std::to_string(index++)),
                  std::vector<std::uint8_t>(text.begin(), text.end()));
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seeds FOLDER\n");
        return 2;
    }
    const fs::path root = argv[1];
    for (const char* target : {"read_character_fuzz", "save_round_trip_fuzz"}) {
        fs::create_directories(root / target);
        writeCharacterSeeds(root / target);
    }
    fs::create_directories(root / "str_to_int_fuzz");
    writeConversionSeeds(root / "str_to_int_fuzz");
    return 0;
}
