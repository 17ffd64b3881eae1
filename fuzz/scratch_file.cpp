/*
 * Keeps one character file in a fresh private folder, under /dev/shm when that is a directory and
 * under the system temp folder otherwise. The constructor makes the folder, write replaces the
 * file's bytes, read returns them, and aloneInFolder counts the folder's entries. The destructor
 * removes the folder and everything in it, and fail prints to stderr and aborts.
 */
#include "scratch_file.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fuzz {

namespace {

// A save flushes to disk; in memory that costs nothing, so the fuzzer stays fast.
std::filesystem::path scratchRoot() {
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error))
        return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

}  // namespace

ScratchFile::ScratchFile() {
    std::string pattern = (scratchRoot() / "duskmarrow-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's inside the buffer, so afterwards `pattern` names the folder it
    // made.
    if (mkdtemp(pattern.data()) == nullptr)
        fail("cannot create the scratch folder");
    folder_ = pattern;
    path_ = (folder_ / "character.chr").string();
}

ScratchFile::~ScratchFile() {
    std::error_code ignored;
    // Errors are ignored, so a folder that is already gone cannot make the destructor throw.
    std::filesystem::remove_all(folder_, ignored);
}

void ScratchFile::write(const std::uint8_t* data, std::size_t size) const {
    std::ofstream out(path_, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out.flush())
        fail("cannot write the scratch file");
}

std::vector<std::uint8_t> ScratchFile::read() const {
    std::ifstream in(path_, std::ios::binary);
    if (!in)
        fail("cannot read the scratch file");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool ScratchFile::aloneInFolder() const {
    auto entries = std::filesystem::directory_iterator(folder_);
    return std::distance(begin(entries), end(entries)) == 1;
}

void fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace fuzz
