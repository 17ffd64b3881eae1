// Writes a character file of the test kit's builder to the path given, with a
// few values set: for the comparisons of the tool on two systems.
#include <iostream>

#include "character_file_builder.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_character FILE\n";
        return 2;
    }
    testsupport::CharacterFileBuilder()
        .name("Kestrel")
        .strength(30)
        .energy(25)
        .levelByte(12)
        .writeTo(argv[1]);
    return 0;
}
