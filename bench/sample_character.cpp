/*
 * Builds the byte image of a sample character, writes whole files, and makes and removes scratch
 * folders. It also picks the base folder from the command line or the environment. The open and
 * save measures use these before timing starts.
 */
#include "sample_character.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "posix_floors.h"

namespace bench {

namespace {

void putLittleEndian(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value,
                     std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        // Lowest byte first: 1234 in two bytes is 0xD2, then 0x04.
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

}  // namespace

std::vector<std::uint8_t> sampleCharacterBytes(std::size_t size) {
    // Never shorter than 661 bytes: a request of 100 still gives 661.
    std::vector<std::uint8_t> bytes(std::max(size, kSmallCharacterSize));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Filler comes first, so every byte not set below follows i * 7 + 3 modulo 256.
        bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    }
    const std::string_view name = "Benchmarker";
    std::memcpy(&bytes[8], name.data(), name.size());
    // The name's terminator sits at offset 19, right after the 11 characters written from offset
    // 8.
    bytes[8 + name.size()] = 0;
    bytes[24] = 4;   // status: "Profi"
    bytes[25] = 5;   // "Nightmare"
    bytes[34] = 3;   // "Paladin"
    bytes[36] = 42;  // level byte
    bytes[562] = 0xFF;
    bytes[563] = 0xFF;
    for (std::size_t slot = 0; slot < 6; ++slot) {
        // Six 4-byte values at offsets 565 to 588, starting at 100 and rising by 25 to 225.
        putLittleEndian(bytes, 565 + 4 * slot, 100 + 25 * slot, 4);
    }
    putLittleEndian(bytes, 594, 1234, 2);  // Life
    putLittleEndian(bytes, 602, 567, 2);   // Mana
    putLittleEndian(bytes, 610, 890, 2);   // Stamina
    putLittleEndian(bytes, 613, 42, 2);    // level word
    putLittleEndian(bytes, 617, 9876543, 4);
    putLittleEndian(bytes, 621, 123456, 4);
    putLittleEndian(bytes, 625, 654321, 4);
    for (std::size_t skill = 0; skill < 30; ++skill) {
        // Thirty skill bytes at offsets 631 to 660 cycle through 0 to 20; the last one ends the
        // 661-byte minimum.
        bytes[631 + skill] = static_cast<std::uint8_t>(skill % 21);
    }
    return bytes;
}

void writeWholeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // O_TRUNC lets a rewrite shorten a file that was longer before.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        throwSystemError("open " + path);
    }
    writeAll(fd, bytes.data(), bytes.size(), path);
    if (::close(fd) != 0) {
        throwSystemError("close " + path);
    }
}

ScratchFolder::ScratchFolder(const std::string& base) {
    std::string pattern = base + "/duskmarrow-bench-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, writing through std::string::data.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throwSystemError("mkdtemp " + pattern);
    }
    path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;  // a leftover scratch folder must not end the run
    std::filesystem::remove_all(path_, ignored);
}

std::string scratchBase(int& argc, char** argv) {
    constexpr std::string_view flag = "--folder=";
    std::string base;
    int kept = 1;
    // Every --folder= argument is removed and the last one wins. The others close up in order, so
    // {prog, --folder=/x, --foo} leaves argc 2 and {prog, --foo}.
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.substr(0, flag.size()) == flag) {
            base = arg.substr(flag.size());
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (base.empty()) {
        const char* tmp = std::getenv("TMPDIR");
        // An unset or empty TMPDIR falls back to /tmp.
        base = tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
    }
    return base;
}

}  // namespace bench
