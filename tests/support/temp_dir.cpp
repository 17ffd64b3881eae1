/*
 * Makes a scratch folder with a random name that only its owner can enter, removes it with its
 * contents on destruction, and offers small helpers for listing, stat-ing, reading and writing
 * files in tests.
 */
#include "temp_dir.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <system_error>

namespace testsupport {

namespace fs = std::filesystem;

TempDir::TempDir() : TempDir(fs::temp_directory_path()) {}

TempDir::TempDir(const fs::path& base) {
    // A fresh random name until one is free, as mkdtemp does, on every system.
    static std::mt19937_64 random{std::random_device{}()};
    // Tries up to 100 names; create_directory returns false for a name already taken, so a clash
    // just moves on to another name.
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[40];
        // Takes 48 random bits as 12 hex digits: 16 characters of prefix plus 12 digits plus the
        // terminator fit in 40.
        std::snprintf(name, sizeof name, "duskmarrow-test-%012llx",
                      static_cast<unsigned long long>(random() & 0xFFFFFFFFFFFFull));
        if (fs::create_directory(base / name)) {
            path_ = base / name;
            // Replacing the permissions gives 0700, so only the owner can enter the folder.
            fs::permissions(path_, fs::perms::owner_all, fs::perm_options::replace);
            return;
        }
    }
    throw std::runtime_error("no free scratch folder under " + base.string());
}

TempDir::~TempDir() {
    // Errors are swallowed, so the destructor never throws, even when something inside the folder
    // cannot be removed.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string TempDir::file(const std::string& name) const {
    return (path_ / name).string();
}

std::vector<std::string> TempDir::entries() const {
    return namesIn(path_);
}

fs::path memoryBackedBase() {
    std::error_code error;
    // Any error while checking /dev/shm counts as there being no such folder.
    if (fs::is_directory("/dev/shm", error))
        return "/dev/shm";
    return fs::temp_directory_path();
}

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    // Directory order is unspecified, so sorting makes two listings comparable.
    std::sort(names.begin(), names.end());
    return names;
}

struct stat statusOf(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        throw std::system_error(errno, std::generic_category(), "stat " + path);
    return info;
}

std::vector<std::uint8_t> readFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    // Reads the whole file byte for byte, with no newline translation.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Only the flush result is checked, which catches a failed open or write as well.
    if (!out.flush())
        throw std::runtime_error("cannot write " + path);
}

}  // namespace testsupport
