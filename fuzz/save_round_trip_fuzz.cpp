// Any readable character file, saved back: unedited it stays byte-for-byte the
// same; with every value changed, exactly the regions change, in the save's
// order, and the file reads back as saved. No save leaves a new file behind.
#include <string>

#include "charfile/character_file.h"
#include "charfile/errors.h"
#include "fuzz_check.h"
#include "layout_reference.h"
#include "scratch_data_home.h"
#include "temp_dir.h"

namespace {

// Every bit of every saved value flipped: the presence bytes and offsets stay.
charfile::CharacterImage everyValueChanged(charfile::CharacterImage image) {
    for (auto& byte : image.HeaderBlock) byte = static_cast<std::uint8_t>(~byte);
    for (auto& slot : image.AttributeBlock) slot = ~slot;
    for (auto& byte : image.VitalsBlock) byte = static_cast<std::uint8_t>(~byte);
    for (auto& slot : image.WealthBlock) slot = ~slot;
    for (auto& byte : image.SkillBlock) byte = static_cast<std::uint8_t>(~byte);
    image.LevelWord = static_cast<std::uint16_t>(~image.LevelWord);
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Every save makes a backup: into a scratch data folder, never the machine's own.
    static const testsupport::ScratchDataHome dataHome;
    // A save flushes to disk; in memory that costs nothing, so the fuzzer stays fast.
    static const testsupport::TempDir folder(testsupport::memoryBackedBase());
    static const std::string path = folder.file("character.chr");
    testsupport::writeFileBytes(path, {data, data + size});
    charfile::CharacterImage first;
    try {
        first = charfile::ReadCharacter(path);
    } catch (const charfile::Exception&) {
        return 0;  // the read's own target checks its refusals
    } catch (const charfile::EInOutError&) {
        return 0;
    }
    const std::vector<std::uint8_t> original(data, data + size);

    charfile::SaveCharacter(path, first);
    if (testsupport::readFileBytes(path) != original)
        fuzz::fail("an unedited save changed the file");
    if (charfile::ReadCharacter(path) != first)
        fuzz::fail("an unedited save reads back differently");

    const charfile::CharacterImage edited = everyValueChanged(first);
    charfile::SaveCharacter(path, edited);
    std::vector<std::uint8_t> expected = original;
    fuzz::applySave(expected, edited);
    if (testsupport::readFileBytes(path) != expected)
        fuzz::fail("an edited save wrote other bytes than its regions");
    if (charfile::ReadCharacter(path) != fuzz::expectedImage(expected))
        fuzz::fail("an edited save reads back differently");
    if (folder.entries().size() != 1)
        fuzz::fail("a save left a new file in the folder");
    return 0;
}
