#include <gtest/gtest.h>

#include <cerrno>

#include "fileio/file.h"
#include "fileio/io_error.h"
#include "temp_dir.h"

using fileio::EInOutError;
using fileio::errorCodeFromErrno;
using fileio::ioErrorMessage;

namespace {

TEST(IoErrorMessage, IsTheRuntimesGermanText) {
    const std::pair<int, const char*> cases[] = {
        {2, "Datei nicht gefunden"},
        {3, "Ungültiger Dateiname"},
        {4, "Zu viele Dateien geöffnet"},
        {5, "Dateizugriff verweigert"},
        {100, "Lesen nach Dateiende (EOF)"},
        {101, "Kapazität der Diskette/Festplatte erschöpft"},
        {31, "I/O-Fehler 31"},
        {32, "I/O-Fehler 32"},
        {33, "I/O-Fehler 33"},
        {112, "I/O-Fehler 112"},
    };
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(ioErrorMessage(code), text);
        const EInOutError error(code);
        EXPECT_EQ(error.ErrorCode(), code);
        EXPECT_STREQ(error.what(), text);
    }
}

TEST(ErrnoMapping, GivesTheRuntimesCodes) {
    testsupport::TempDir dir;
    const std::string inFolder = dir.file("character.chr");
    const std::pair<int, int> cases[] = {
        {ENOENT, 2},   {ENOTDIR, 3}, {ENAMETOOLONG, 3}, {ELOOP, 3},    {EMFILE, 4},
        {ENFILE, 4},   {EACCES, 5},  {EPERM, 5},        {EROFS, 5},    {EISDIR, 5},
        {ETXTBSY, 32}, {EAGAIN, 33}, {EWOULDBLOCK, 33}, {ENOSPC, 112}, {EDQUOT, 112},
        {EFBIG, 112},  {EIO, 31},    {ENETDOWN, 31},    {EINVAL, 31},  {EBADF, 31},
    };
    for (const auto& [error, code] : cases)
        EXPECT_EQ(errorCodeFromErrno(error, inFolder), code) << "errno " << error;
}

TEST(ErrnoMapping, MissingFolderAndEmptyPathAreInvalidNames) {
    testsupport::TempDir dir;
    EXPECT_EQ(errorCodeFromErrno(ENOENT, dir.file("missing/character.chr")), 3);
    EXPECT_EQ(errorCodeFromErrno(ENOENT, "character-in-working-folder.chr"), 2);
    EXPECT_EQ(errorCodeFromErrno(ENOENT, ""), 3);
    EXPECT_EQ(errorCodeFromErrno(EACCES, ""), 3);
}

}  // namespace
