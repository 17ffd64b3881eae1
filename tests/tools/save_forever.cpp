// Saves a character file in turn with two values until it is killed, its
// backups in the data folder given: what tests/tools/crash_saves_wine.sh kills.
//   save_forever FILE DATA_FOLDER
#include <cstdint>
#include <iostream>

#include "charfile/character_file.h"
#include "fileio/fault_hook.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: save_forever FILE DATA_FOLDER\n";
        return 2;
    }
    fileio::setDataFolderForTests(argv[2]);
    charfile::CharacterImage image = charfile::ReadCharacter(argv[1]);
    for (std::uint8_t turn = 0;; turn = static_cast<std::uint8_t>(turn ^ 1)) {
        image.SkillBlock[0] = turn;
        image = charfile::SaveCharacter(argv[1], image);
    }
}
