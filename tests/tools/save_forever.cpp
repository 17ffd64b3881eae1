// Saves a character file in turn with two values, its backups in a scratch
// data folder under the folder given: until it is killed (what
// crash_saves_wine.sh does), or SAVES times, then prints the mean time of one.
//   save_forever FILE DATA_FOLDER [SAVES]
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>

#include "charfile/character_file.h"
#include "scratch_data_home.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: save_forever FILE DATA_FOLDER [SAVES]\n";
        return 2;
    }
    const testsupport::ScratchDataHome dataHome(argv[2]);
    const long saves = argc == 4 ? std::atol(argv[3]) : -1;
    charfile::CharacterImage image = charfile::ReadCharacter(argv[1]);
    const auto started = std::chrono::steady_clock::now();
    std::uint8_t turn = 0;
    for (long done = 0; saves < 0 || done < saves;
         ++done, turn = static_cast<std::uint8_t>(turn ^ 1)) {
        image.SkillBlock[0] = turn;
        image = charfile::SaveCharacter(argv[1], image);
    }
    const std::chrono::duration<double, std::micro> took =
        std::chrono::steady_clock::now() - started;
    std::cout << saves << " saves, " << took.count() / static_cast<double>(saves) << " us each\n";
    return 0;
}
