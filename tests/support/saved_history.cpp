/*
 * Builds a file's history through the real save, so each save also leaves a backup of the contents
 * before it.
 */
#include "saved_history.h"

#include "charfile/character_file.h"

namespace testsupport {

void saveOver(const std::string& path, const CharacterFileBuilder& next) {
    charfile::CharacterImage image = charfile::ReadCharacterBytes(next.bytes());
    // The image takes SeenBytes from the file as it is now on disk, as one read from that file
    // would, before it is saved.
    image.SeenBytes = charfile::ReadCharacter(path).SeenBytes;
    charfile::SaveCharacter(path, image);
}

std::string writeThreeSaves(const std::string& path) {
    CharacterFileBuilder state;
    state.levelWord(11).levelByte(11).strength(30).gold(20).skill(0, 1).skill(1, 2).skill(2, 3);
    state.writeTo(path);
    // The setters change `state` itself, so the saves accumulate: the Gold save still carries
    // Level 12.
    saveOver(path, state.levelWord(12).levelByte(12));
    saveOver(path, state.gold(5000));
    saveOver(path, state.skill(0, 4).skill(1, 5).skill(2, 6));
    return path;
}

}  // namespace testsupport
