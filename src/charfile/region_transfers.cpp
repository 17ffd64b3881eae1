/*
 * Reads and writes single regions of a character file on disk, plus two presence bytes and a raw
 * word of 0 to 4 bytes. Each transfer opens the existing file, seeks, moves exactly the bytes of
 * one extent and closes it again, so no file stays open between calls. Each region takes its
 * extent from region_codec at the time of the call and is decoded into, or encoded from, a buffer
 * of exactly that size.
 */
#include "charfile/region_transfers.h"

#include <array>
#include <vector>

#include "charfile/errors.h"
#include "fileio/file.h"
#include "little_endian.h"
#include "region_codec.h"

namespace charfile {

namespace {

std::vector<std::uint8_t> readBytes(const std::string& path, std::int64_t offset,
                                    std::size_t count) {
    std::vector<std::uint8_t> buffer(count);
    auto file = fileio::File::openExisting(path);
    file.seek(offset);
    file.readExact(buffer.data(), buffer.size());
    file.close();
    return buffer;
}

void writeBytes(const std::string& path, std::int64_t offset, const std::uint8_t* bytes,
                std::size_t count) {
    auto file = fileio::File::openExisting(path);
    file.seek(offset);
    file.writeExact(bytes, count);
    file.close();
}

// The extent is computed before decoding, so a region with a derived offset is read at the offset
// the image held on entry.
void readRegion(const std::string& path, Region region, CharacterImage& image) {
    const Extent extent = extentOf(region, image);
    const auto buffer = readBytes(path, extent.offset, extent.size);
    decodeRegion(region, buffer, image);
}

void writeRegion(const std::string& path, Region region, const CharacterImage& image) {
    const Extent extent = extentOf(region, image);
    std::vector<std::uint8_t> buffer(extent.size);
    encodeRegion(region, image, buffer);
    writeBytes(path, extent.offset, buffer.data(), buffer.size());
}

// Counts outside 0..4 are rejected with an Exception before any file is opened; 0 is allowed and
// moves no bytes.
std::size_t wordByteCount(std::int32_t count) {
    if (count < 0 || count > 4)
        throw Exception("RawWordAccess moves 0 to 4 bytes, not " + std::to_string(count));
    return static_cast<std::size_t>(count);
}

}  // namespace

void ReadHeaderBlock(const std::string& path, CharacterImage& image) {
    readRegion(path, Region::Header, image);
}

void ReadAttributeBlock(const std::string& path, CharacterImage& image) {
    readRegion(path, Region::Attributes, image);
}

// One byte at a fixed offset, read without any image.
std::uint8_t ReadWealthPresence(const std::string& path) {
    return readBytes(path, kWealthPresenceOffset, 1)[0];
}

std::uint8_t ReadStatPresence(const std::string& path) {
    return readBytes(path, kStatPresenceOffset, 1)[0];
}

void ReadVitalsBlock(const std::string& path, CharacterImage& image) {
    readRegion(path, Region::Vitals, image);
}

void ReadWealthBlock(const std::string& path, CharacterImage& image) {
    readRegion(path, Region::Wealth, image);
}

void ReadSkillBlock(const std::string& path, CharacterImage& image) {
    readRegion(path, Region::Skills, image);
}

void WriteHeaderBlock(const std::string& path, const CharacterImage& image) {
    writeRegion(path, Region::Header, image);
}

void WriteAttributeBlock(const std::string& path, const CharacterImage& image) {
    writeRegion(path, Region::Attributes, image);
}

void WriteVitalsBlock(const std::string& path, const CharacterImage& image) {
    writeRegion(path, Region::Vitals, image);
}

void WriteWealthBlock(const std::string& path, const CharacterImage& image) {
    writeRegion(path, Region::Wealth, image);
}

void WriteSkillBlock(const std::string& path, const CharacterImage& image) {
    writeRegion(path, Region::Skills, image);
}

std::int32_t RawWordAccess(const std::string& path, std::int32_t offset, std::int32_t first,
                           std::int32_t second, int mode) {
    // The buffer is zero-filled, so a read of fewer than 4 bytes leaves the remaining bytes zero:
    // reading 2 bytes yields a value built from those 2 bytes and two zero bytes.
    std::array<std::uint8_t, 4> buffer{};
    if (mode == 1) {
        const auto read = readBytes(path, offset, wordByteCount(first));
        std::copy(read.begin(), read.end(), buffer.begin());
        return static_cast<std::int32_t>(decodeFixed32(buffer.data()));
    }
    // Any mode other than 1 writes: `first` is encoded into 4 bytes and only the first `second` of
    // them reach the file, after which the result is always 0.
    encodeFixed32(buffer.data(), static_cast<std::uint32_t>(first));
    writeBytes(path, offset, buffer.data(), wordByteCount(second));
    return 0;
}

}  // namespace charfile
