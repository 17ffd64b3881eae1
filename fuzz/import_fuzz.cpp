// import of hostile JSON into any readable character: either a refusal with a
// message, or an image that differs from the one read only where a key named a
// value. Input: two bytes giving the character file's length, the file, then
// the JSON text.
#include <string>

#include "charfile/character_file.h"
#include "charfile/errors.h"
#include "cli/assignments.h"
#include "cli/import_json.h"
#include "cli/tool_error.h"
#include "fuzz_check.h"
#include "rows/attribute_rows.h"
#include "temp_dir.h"

namespace {

// Copies one two-byte value of the vitals region, so that life, mana and stamina each get both of
// their bytes restored.
void copyWord(std::uint8_t* to, const std::uint8_t* from) {
    to[0] = from[0];
    to[1] = from[1];
}

// Puts back into `image` what `read` holds for `field`, wherever the save keeps it.
void restore(charfile::CharacterImage& image, const charfile::CharacterImage& read,
             cli::Field field) {
    // Each case copies back only the bytes that one field lives in, so an assignment can be undone
    // without touching anything else; a field named twice is harmless, because each copy comes
    // from `read`.
    auto& header = image.HeaderBlock;
    switch (field.kind) {
        case cli::FieldKind::Class:
            header[charfile::kClassByte] = read.HeaderBlock[charfile::kClassByte];
            return;
        case cli::FieldKind::Difficulty:
            header[charfile::kDifficultyByte] = read.HeaderBlock[charfile::kDifficultyByte];
            return;
        case cli::FieldKind::Profi:
            header[charfile::kStatusByte] = read.HeaderBlock[charfile::kStatusByte];
            return;
        case cli::FieldKind::Skill:
            image.SkillBlock[field.row] = read.SkillBlock[field.row];
            return;
        case cli::FieldKind::Attribute:
            // Attributes fall through to the row switch below, since their bytes sit in several
            // different regions.
            break;
    }
    // The slots of the point, experience, gold and stash values depend on the presence bytes, so
    // the layouts are taken from `read`, a file the read accepted.
    const auto stat = charfile::statLayout(read.StatPresence);
    const auto wealth = charfile::wealthLayout(read.WealthPresence);
    switch (field.row) {
        case rows::kLevelRow:
            // The level is kept twice, as the level word and as a header byte, and both are
            // restored.
            image.LevelWord = read.LevelWord;
            header[charfile::kLevelByte] = read.HeaderBlock[charfile::kLevelByte];
            return;
        case rows::kLifeRow:
        case rows::kManaRow:
        case rows::kStaminaRow: {
            const std::size_t at = field.row == rows::kLifeRow   ? charfile::kLifeAt
                                   : field.row == rows::kManaRow ? charfile::kManaAt
                                                                 : charfile::kStaminaAt;
            copyWord(&image.VitalsBlock[at], &read.VitalsBlock[at]);
            return;
        }
        case rows::kStatPointsRow:
            image.AttributeBlock[*stat->statPointsSlot] =
                read.AttributeBlock[*stat->statPointsSlot];
            return;
        case rows::kSkillPointsRow:
            image.AttributeBlock[*stat->skillPointsSlot] =
                read.AttributeBlock[*stat->skillPointsSlot];
            return;
        case rows::kExperienceRow:
            image.WealthBlock[*wealth->experienceSlot] = read.WealthBlock[*wealth->experienceSlot];
            return;
        case rows::kGoldRow:
            image.WealthBlock[*wealth->goldSlot] = read.WealthBlock[*wealth->goldSlot];
            return;
        case rows::kStashRow:
            image.WealthBlock[*wealth->stashSlot] = read.WealthBlock[*wealth->stashSlot];
            return;
        // Any other row counts as an attribute slot measured from the strength row: a row two past
        // kStrengthRow restores slot 2.
        default:
            image.AttributeBlock[field.row - rows::kStrengthRow] =
                read.AttributeBlock[field.row - rows::kStrengthRow];
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2)
        return 0;
    // The first two bytes give the file's length, low byte first: 0x10 0x02 means 528 bytes. The
    // length is cut to what follows the prefix, so the file never runs past the input.
    const std::size_t length = std::min<std::size_t>(data[0] | data[1] << 8, size - 2);
    // The file only is read, never saved: no backup, no data folder.
    static const testsupport::TempDir folder(testsupport::memoryBackedBase());
    static const std::string path = folder.file("character.chr");
    testsupport::writeFileBytes(path, {data + 2, data + 2 + length});
    charfile::CharacterImage read;
    try {
        read = charfile::ReadCharacter(path);
    } catch (const charfile::Exception&) {
        return 0;
    } catch (const charfile::EInOutError&) {
        return 0;
    }
    // Everything after the file is the JSON text, which may be empty.
    const std::string json(reinterpret_cast<const char*>(data + 2 + length), size - 2 - length);
    std::vector<cli::Assignment> assignments;
    cli::Plan plan;
    try {
        assignments = cli::importAssignments(read, json, "input");
        plan = cli::planAssignments(read, assignments);
    } catch (const cli::Refusal& refusal) {
        if (std::string(refusal.what()).empty())
            fuzz::fail("a refusal without a message");
        return 0;
    }
    // The plan must write exactly when its image differs from the one read. A write with an
    // unchanged image fails, and so does no write with a changed image.
    if (plan.writes == (plan.image == read))
        fuzz::fail("a plan that writes what was read, or keeps what it changed");
    charfile::CharacterImage undone = plan.image;
    // Undoing every named field must give back the read image, so any difference left over is a
    // value that the import changed although no key named it.
    for (const cli::Assignment& assignment : assignments) restore(undone, read, assignment.field);
    if (!(undone == read))
        fuzz::fail("an import changed a value that no key named");
    return 0;
}
