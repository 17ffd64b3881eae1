// Any readable character file, saved back: unedited it stays byte-for-byte the
// same; with every value changed, exactly the regions change, in the save's
// order, and the file reads back as saved. No save leaves a new file behind.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "character_file.h"
#include "errors.h"
#include "layout_reference.h"
#include "scratch_file.h"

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

// Every save makes a backup under XDG_DATA_HOME: a scratch one, never the
// machine's own.
struct ScratchDataHome {
    std::string path;
    ScratchDataHome() {
        path = (std::filesystem::temp_directory_path() / "duskmarrow-fuzz-data-XXXXXX").string();
        if (::mkdtemp(path.data()) == nullptr)
            fuzz::fail("no scratch data folder");
        ::setenv("XDG_DATA_HOME", path.c_str(), 1);
    }
    ~ScratchDataHome() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ScratchDataHome dataHome;
    static const fuzz::ScratchFile file;
    file.write(data, size);
    charfile::CharacterImage first;
    try {
        first = charfile::ReadCharacter(file.path());
    } catch (const charfile::Exception&) {
        return 0;  // the read's own target checks its refusals
    }
    const std::vector<std::uint8_t> original(data, data + size);

    charfile::SaveCharacter(file.path(), first);
    if (file.read() != original)
        fuzz::fail("an unedited save changed the file");
    if (charfile::ReadCharacter(file.path()) != first)
        fuzz::fail("an unedited save reads back differently");

    const charfile::CharacterImage edited = everyValueChanged(first);
    charfile::SaveCharacter(file.path(), edited);
    std::vector<std::uint8_t> expected = original;
    fuzz::applySave(expected, edited);
    if (file.read() != expected)
        fuzz::fail("an edited save wrote other bytes than its regions");
    if (charfile::ReadCharacter(file.path()) != fuzz::expectedImage(expected))
        fuzz::fail("an edited save reads back differently");
    if (!file.aloneInFolder())
        fuzz::fail("a save left a new file in the folder");
    return 0;
}
