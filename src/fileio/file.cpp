// The parts of File that make no system call of their own.
#include "fileio/file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "fileio/io_error.h"

namespace fileio {

File::File(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

File::File(File&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      sizeAtOpen_(other.sizeAtOpen_) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        closeQuietly();
        fd_ = std::exchange(other.fd_, -1);
        path_ = std::move(other.path_);
        sizeAtOpen_ = other.sizeAtOpen_;
    }
    return *this;
}

File::~File() {
    // Only reached with the file still open when another error is on its way
    // out; that error is the one to report.
    closeQuietly();
}

void File::readExact(void* buffer, std::size_t count) {
    if (readUpTo(buffer, count) != count)
        throw EInOutError(100);
}

std::size_t File::readUpTo(void* buffer, std::size_t count) {
    auto* bytes = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const std::size_t got = readOnce(bytes + done, count - done);
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

bool File::holdsExactly(const std::vector<std::uint8_t>& bytes) {
    // Piece by piece into one buffer: two files that differ usually do so in
    // their first piece, and no memory the size of the file is touched.
    std::array<std::uint8_t, 65536> piece;
    std::size_t done = 0;
    for (;;) {
        const std::size_t want = std::min(piece.size(), bytes.size() - done + 1);
        const std::size_t got = readUpTo(piece.data(), want);
        if (got > bytes.size() - done || std::memcmp(piece.data(), bytes.data() + done, got) != 0)
            return false;
        done += got;
        if (got < want)
            return done == bytes.size();
    }
}

std::vector<std::uint8_t> File::readToEnd() {
    // The first piece holds the whole file as the open found it: growing the
    // buffer 4 KiB at a time touched fresh memory on every save and made a large
    // file's save cost many times its write. Later pieces only for a file that
    // grows meanwhile.
    std::size_t chunk = static_cast<std::size_t>(sizeAtOpen_) + 1;
    std::vector<std::uint8_t> bytes;
    for (;;) {
        const std::size_t had = bytes.size();
        bytes.resize(had + chunk);
        const std::size_t got = readUpTo(bytes.data() + had, chunk);
        bytes.resize(had + got);
        if (got < chunk)
            return bytes;
        chunk = 4096;
    }
}

}  // namespace fileio
