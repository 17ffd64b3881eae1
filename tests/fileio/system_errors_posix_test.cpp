/*
 * Checks on POSIX how errno values map to the runtime's error codes and how the data folder is
 * chosen. The mapping looks at the path too: ENOENT becomes 3 when the folder is missing or the
 * path is empty, and an empty path turns EACCES into 3 as well. EnvironmentVariable sets or
 * removes a variable for one scope and restores the earlier state when destroyed, so the
 * data-folder cases can vary HOME and XDG_DATA_HOME.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "fileio/file.h"
#include "system_error.h"
#include "temp_dir.h"

namespace {

int errorCodeFromErrno(int error, const std::string& path) {
    return fileio::errorCodeFromSystem(error, path);
}

TEST(ErrnoMapping, GivesTheRuntimesCodes) {
    testsupport::TempDir dir;
    const std::string inFolder = dir.file("character.chr");
    // The path names a file in an existing folder, so only the errno decides; several errno values
    // fold into one code, and any not given its own code, such as EINVAL or EBADF, gives 31.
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
    // A missing folder makes ENOENT code 3, while a bare name in the working folder keeps code 2.
    EXPECT_EQ(errorCodeFromErrno(ENOENT, dir.file("missing/character.chr")), 3);
    EXPECT_EQ(errorCodeFromErrno(ENOENT, "character-in-working-folder.chr"), 2);
    EXPECT_EQ(errorCodeFromErrno(ENOENT, ""), 3);
    EXPECT_EQ(errorCodeFromErrno(EACCES, ""), 3);
}

// Sets an environment variable for as long as it lives.
class EnvironmentVariable final {
  public:
    EnvironmentVariable(const char* name, const char* value) : name_(name) {
        // The old value is copied before setenv or unsetenv can change what getenv returned.
        if (const char* old = std::getenv(name))
            old_ = old;
        // had_ tells an empty old value from an unset variable, so the destructor sets the first
        // back and removes the second.
        had_ = std::getenv(name) != nullptr;
        // A null value removes the variable instead of setting it.
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~EnvironmentVariable() { had_ ? ::setenv(name_, old_.c_str(), 1) : ::unsetenv(name_); }
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

  private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(DataFolder, FollowsXdgDataHomeOnlyWhenAbsolute) {
    const struct {
        const char* xdg;
        const char* folder;
    } cases[] = {
        {"/data", "/data"},
        {"relative/data", "/home/p/.local/share"},
        {"", "/home/p/.local/share"},
        {nullptr, "/home/p/.local/share"},
    };
    // HOME is fixed so the fallback is known; each case's xdg is destroyed at the end of its
    // iteration, restoring XDG_DATA_HOME before the next.
    const EnvironmentVariable home("HOME", "/home/p");
    for (const auto& c : cases) {
        const EnvironmentVariable xdg("XDG_DATA_HOME", c.xdg);
        // XDG_DATA_HOME is followed only when absolute; relative, empty or unset falls back to
        // HOME's .local/share.
        EXPECT_EQ(fileio::dataFolder(), c.folder) << (c.xdg ? c.xdg : "(unset)");
    }
}

}  // namespace
