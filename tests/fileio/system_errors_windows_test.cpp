/*
 * Checks on Windows that errorCodeFromSystem passes most Win32 errors through as the same number,
 * folds the invalid-name and name-too-long errors into 3 and the handle-disk-full error into 112,
 * and that fileNameOf splits a path at either kind of slash.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "fileio/file.h"
#include "system_error.h"

namespace {

TEST(Win32ErrorMapping, KeepsTheSharedCodesAndFoldsTheNameAndSpaceErrors) {
    const std::pair<DWORD, int> cases[] = {
        {ERROR_FILE_NOT_FOUND, 2},       {ERROR_PATH_NOT_FOUND, 3},
        {ERROR_TOO_MANY_OPEN_FILES, 4},  {ERROR_ACCESS_DENIED, 5},
        {ERROR_SHARING_VIOLATION, 32},   {ERROR_LOCK_VIOLATION, 33},
        {ERROR_DISK_FULL, 112},          {ERROR_INVALID_NAME, 3},
        {ERROR_FILENAME_EXCED_RANGE, 3}, {ERROR_HANDLE_DISK_FULL, 112},
        {ERROR_GEN_FAILURE, 31},         {ERROR_NOT_READY, 21},
        {ERROR_WRITE_PROTECT, 19},       {ERROR_NETNAME_DELETED, 64},
    };
    for (const auto& [error, code] : cases)
        EXPECT_EQ(fileio::errorCodeFromSystem(static_cast<long>(error), "C:\\hero.chr"), code)
            << "error " << error;
    // An empty path turns access denied into 3, the same code the name errors give.
    EXPECT_EQ(fileio::errorCodeFromSystem(ERROR_ACCESS_DENIED, ""), 3);
}

TEST(FileNameOf, KnowsBothSeparators) {
    // The name is what follows the last slash of either kind; a name with none comes back whole.
    EXPECT_EQ(fileio::fileNameOf("C:\\saves/sub\\hero.chr"), "hero.chr");
    EXPECT_EQ(fileio::fileNameOf("C:/saves/hero.chr"), "hero.chr");
    EXPECT_EQ(fileio::fileNameOf("hero.chr"), "hero.chr");
}

}  // namespace
