/*
 * Turns the two presence bytes into region offsets and value slots by lookup in fixed tables, and
 * maps header bytes to and from the indexes of the class, difficulty and Profi lists. A presence
 * byte that no row holds gives nullopt.
 */
#include "charfile/layout.h"

#include <array>

namespace charfile {

namespace {

struct StatRow {
    std::uint8_t value;
    StatLayout layout;
};

// Each present optional count moves the regions after the attribute block by 4 bytes.
constexpr std::array<StatRow, 4> kStatTable{{
    {0xCF, {0, 586, 605, 609, std::nullopt, std::nullopt}},
    {0xDF, {4, 590, 609, 613, 4, std::nullopt}},
    {0xEF, {4, 590, 609, 613, std::nullopt, 4}},
    {0xFF, {8, 594, 613, 617, 4, 5}},
}};

struct WealthRow {
    std::uint8_t value;
    WealthLayout layout;
};

// Each present wealth value adds 4 to the skill offset: 611 with none, 615 with one, 619 with two,
// 623 with all three. The present ones fill the slots in the order experience, gold, stash.
constexpr std::array<WealthRow, 8> kWealthTable{{
    {0x1F, {611, std::nullopt, std::nullopt, std::nullopt}},
    {0x3F, {615, 0, std::nullopt, std::nullopt}},
    {0x5F, {615, std::nullopt, 0, std::nullopt}},
    {0x9F, {615, std::nullopt, std::nullopt, 0}},
    {0x7F, {619, 0, 1, std::nullopt}},
    {0xBF, {619, 0, std::nullopt, 1}},
    {0xDF, {619, std::nullopt, 0, 1}},
    {0xFF, {623, 0, 1, 2}},
}};

template <typename Row>
auto lookUp(const Row& table, std::uint8_t value) -> std::optional<decltype(table[0].layout)> {
    for (const auto& row : table) {
        if (row.value == value)
            return row.layout;
    }
    return std::nullopt;
}

}  // namespace

std::optional<StatLayout> statLayout(std::uint8_t statPresence) {
    return lookUp(kStatTable, statPresence);
}

std::optional<WealthLayout> wealthLayout(std::uint8_t wealthPresence) {
    return lookUp(kWealthTable, wealthPresence);
}

std::optional<int> classChoiceFromByte(std::uint8_t classByte) {
    if (classByte <= 4)
        return classByte;
    return std::nullopt;
}

int difficultyChoiceFromByte(std::uint8_t difficultyByte) {
    // 0..4 reads as Normal, 5..15 as Nightmare, and 16 and up as Hell, so each code that
    // difficultyByteFromChoice writes (0, 5, 16) reads back as its own index.
    if (difficultyByte < 5)
        return 0;
    if (difficultyByte < 16)
        return 1;
    return 2;
}

std::optional<int> profiChoiceFromByte(std::uint8_t statusByte) {
    if (statusByte == 4)
        return 1;
    if (statusByte == 0 || statusByte == 8)
        return 0;
    return std::nullopt;
}

std::uint8_t classByteFromChoice(int classIndex) {
    return static_cast<std::uint8_t>(classIndex);
}

std::uint8_t difficultyByteFromChoice(int difficultyIndex) {
    constexpr std::array<std::uint8_t, 3> kCodes{0, 5, 16};
    // For an index outside 0..2, at() throws std::out_of_range instead of reading past the table.
    return kCodes.at(static_cast<std::size_t>(difficultyIndex));
}

std::uint8_t statusByteFromChoice(int profiIndex) {
    return profiIndex == 0 ? 8 : 4;
}

}  // namespace charfile
