// The save as Windows has it: share modes instead of leases, attributes and
// creation time carried over, paths of any length and any characters.
#include <gtest/gtest.h>
#include <windows.h>

#include <cwctype>
#include <string>

#include "character_file_builder.h"
#include "charfile/character_file.h"
#include "charfile/restore.h"
#include "fileio/win32_path.h"
#include "outcome.h"
#include "scratch_data_home.h"
#include "temp_dir.h"

using charfile::ReadCharacter;
using testsupport::CharacterFileBuilder;
using testsupport::readFileBytes;

namespace {

// The C++ streams take a path in the ANSI code page: these take any.
void writeThroughWin32(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    const HANDLE file = ::CreateFileW(fileio::win32Path(path).c_str(), GENERIC_WRITE, 0, nullptr,
                                      CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    EXPECT_TRUE(
        ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
    EXPECT_EQ(written, bytes.size());
    ::CloseHandle(file);
}

class SaveOnWindows : public ::testing::Test {
  protected:
    // Reads `path` and saves it with Strength changed, as the window does.
    std::string saveChanged(const std::string& path) {
        auto image = ReadCharacter(path);
        image.AttributeBlock[0] += 1;
        return testsupport::saveOutcome(path, image);
    }

    // The folder's names beside the file: a leftover new file shows here.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        WIN32_FIND_DATAW entry{};
        HANDLE search =
            ::FindFirstFileW(fileio::win32Path(dir.path().string() + "\\*").c_str(), &entry);
        if (search == INVALID_HANDLE_VALUE)
            return names;
        do {
            const std::wstring name = entry.cFileName;
            if (name != L"." && name != L"..")
                names.push_back(fileio::narrow(name));
        } while (::FindNextFileW(search, &entry));
        ::FindClose(search);
        return names;
    }

    testsupport::TempDir dir;
    testsupport::ScratchDataHome dataHome;
};

TEST_F(SaveOnWindows, ReplacesTheFileLeavingNothingBeside) {
    const std::string path = dir.path().string() + "\\hero.chr";
    CharacterFileBuilder().strength(30).writeTo(path);
    EXPECT_EQ(saveChanged(path), "saved");
    EXPECT_EQ(ReadCharacter(path).AttributeBlock[0], 31);
    EXPECT_EQ(leftovers(), std::vector<std::string>{"hero.chr"});
}

// A file with a second name (a hard link) is saved in place, so that both
// names show the save; a restore in place ends where the backup ends.
TEST_F(SaveOnWindows, FileWithSeveralNamesIsSavedInPlaceAndCutToTheBackupsLength) {
    const std::string path = dir.path().string() + "\\hero.chr";
    const std::string second = dir.path().string() + "\\slot2.chr";
    CharacterFileBuilder().strength(30).writeTo(path);
    const auto original = readFileBytes(path);
    ASSERT_TRUE(::CreateHardLinkW(fileio::win32Path(second).c_str(),
                                  fileio::win32Path(path).c_str(), nullptr));
    EXPECT_EQ(saveChanged(path), "saved");
    EXPECT_EQ(ReadCharacter(second).AttributeBlock[0], 31);
    auto grown = readFileBytes(path);
    grown.resize(grown.size() + 100, 0xEE);
    testsupport::writeFileBytes(path, grown);
    charfile::RestoreCharacter(path);
    EXPECT_EQ(readFileBytes(second), original);
}

// A game that holds the file open (for writing, or unshared) makes the save
// refuse after its 3 s of patience, before the file changes; wine sees only
// openers in its own prefix.
TEST_F(SaveOnWindows, FileOpenInAnotherProgramIsRefusedUntouched) {
    const std::string path = dir.path().string() + "\\hero.chr";
    CharacterFileBuilder().strength(30).writeTo(path);
    const auto before = readFileBytes(path);
    const struct {
        DWORD access;
        DWORD share;
    } openers[] = {
        {GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE},
        {GENERIC_READ, 0},
    };
    for (const auto& opener : openers) {
        auto image = ReadCharacter(path);
        image.AttributeBlock[0] += 1;
        const HANDLE game = ::CreateFileW(fileio::win32Path(path).c_str(), opener.access,
                                          opener.share, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(game, INVALID_HANDLE_VALUE);
        EXPECT_EQ(testsupport::saveOutcome(path, image),
                  testsupport::refused("The character file is open in another program (is the "
                                       "game running?); close it, then save again."));
        ::CloseHandle(game);
        EXPECT_EQ(readFileBytes(path), before);
        EXPECT_EQ(leftovers(), std::vector<std::string>{"hero.chr"});
    }
}

// Whoever holds the file is named: the game (open unshared, or shared without
// deletion) is "open in another program" for a read and a save alike; another
// save of ours, which shares deletion alone, is "being saved by another
// program". Each after the 3 s of patience.
TEST_F(SaveOnWindows, AReadAndASaveNameWhatHoldsTheFile) {
    const std::string path = dir.path().string() + "\\hero.chr";
    CharacterFileBuilder().strength(30).writeTo(path);
    const auto image = ReadCharacter(path);
    const std::string game = testsupport::refused(
        "The character file is open in another program (is the game running?); close it, then "
        "save again.");
    const std::string saver =
        testsupport::refused("The character file is being saved by another program; try again.");
    const struct {
        const char* holder;
        DWORD access;
        DWORD share;
        std::string read;
        std::string save;
    } holders[] = {
        {"the game, unshared", GENERIC_READ | GENERIC_WRITE, 0, game, game},
        {"the game, sharing reads", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, game, game},
        {"another save", GENERIC_READ | GENERIC_WRITE | READ_CONTROL, FILE_SHARE_DELETE, saver,
         saver},
    };
    for (const auto& holder : holders) {
        SCOPED_TRACE(holder.holder);
        const HANDLE held = ::CreateFileW(fileio::win32Path(path).c_str(), holder.access,
                                          holder.share, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        EXPECT_EQ(testsupport::readOutcome(path), holder.read);
        auto changed = image;
        changed.AttributeBlock[0] += 1;
        EXPECT_EQ(testsupport::saveOutcome(path, changed), holder.save);
        ::CloseHandle(held);
    }
    EXPECT_EQ(ReadCharacter(path).AttributeBlock[0], 30);
}

// The creation time is carried over as well, but wine keeps none of its own on
// Linux files: only Windows can show it.
TEST_F(SaveOnWindows, HiddenFileStaysHidden) {
    const std::string path = dir.path().string() + "\\hero.chr";
    CharacterFileBuilder().strength(30).writeTo(path);
    const std::wstring wide = fileio::win32Path(path);
    ASSERT_TRUE(::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    EXPECT_EQ(saveChanged(path), "saved");
    EXPECT_EQ(::GetFileAttributesW(wide.c_str()) & FILE_ATTRIBUTE_HIDDEN,
              DWORD{FILE_ATTRIBUTE_HIDDEN});
    EXPECT_EQ(ReadCharacter(path).AttributeBlock[0], 31);
    EXPECT_EQ(leftovers(), std::vector<std::string>{"hero.chr"});
}

// wine run by root opens a read-only file for writing, as root can on Linux.
TEST_F(SaveOnWindows, ReadOnlyFileIsRefusedAtTheOpen) {
    const std::string path = dir.path().string() + "\\hero.chr";
    CharacterFileBuilder().writeTo(path);
    const std::wstring wide = fileio::win32Path(path);
    ASSERT_TRUE(::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
    const HANDLE probe =
        ::CreateFileW(wide.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (probe != INVALID_HANDLE_VALUE) {
        ::CloseHandle(probe);
        ::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
        GTEST_SKIP() << "this user writes read-only files (wine as root)";
    }
    EXPECT_EQ(testsupport::readOutcome(path), testsupport::ioError(5));
    ::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(SaveOnWindows, NonAsciiNameAndAPathOver260CharactersSaveWithTheirBackups) {
    std::string folder = dir.path().string();
    for (int level = 0; level < 12; ++level) {
        folder +=
            "\\Ordner \xC3\xA4\xC3\xB6\xC3\xBC " + std::to_string(level) + std::string(12, 'x');
        ASSERT_TRUE(::CreateDirectoryW(fileio::win32Path(folder).c_str(), nullptr)) << level;
    }
    const std::string name = "Held \xE2\x82\xAC \xF0\x9F\x90\x89.chr";
    const std::string path = folder + "\\" + name;
    ASSERT_GT(fileio::widen(path).size(), 300u);
    writeThroughWin32(path, CharacterFileBuilder().strength(30).bytes());
    EXPECT_EQ(saveChanged(path), "saved");
    EXPECT_EQ(ReadCharacter(path).AttributeBlock[0], 31);
    const std::wstring backups = fileio::win32Path(dataHome.backupsOf(name));
    EXPECT_NE(::GetFileAttributesW(backups.c_str()), INVALID_FILE_ATTRIBUTES);
}

// Backup folders named with backslashes, a file made again from its backup.
TEST_F(SaveOnWindows, RestoreUndoesASaveAndMakesAFileThatIsGone) {
    const std::string path = dir.path().string() + "\\hero.chr";
    CharacterFileBuilder().strength(30).writeTo(path);
    const auto before = readFileBytes(path);
    EXPECT_EQ(saveChanged(path), "saved");
    const auto after = readFileBytes(path);
    charfile::RestoreCharacter(path);
    EXPECT_EQ(readFileBytes(path), before);
    charfile::RestoreCharacter(path);
    EXPECT_EQ(readFileBytes(path), after);
    ASSERT_TRUE(::DeleteFileW(fileio::win32Path(path).c_str()));
    charfile::RestoreCharacter(path);
    EXPECT_EQ(readFileBytes(path), before);
    EXPECT_EQ(leftovers(), std::vector<std::string>{"hero.chr"});
}

// What killed saves of this host left goes with the next save (their process is
// gone); another host's stays, in a folder that others share.
TEST_F(SaveOnWindows, RemovesTheLeftoversOfKilledSavesOfThisHostOnly) {
    wchar_t computer[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    ASSERT_TRUE(::GetComputerNameW(computer, &size));
    std::string host;
    for (const wchar_t* c = computer; *c != L'\0'; ++c)
        host += std::iswalnum(*c) && *c < 0x80 ? static_cast<char>(*c) : (*c == L'-' ? '-' : '_');
    const std::string path = dir.path().string() + "\\hero.chr";
    CharacterFileBuilder().strength(30).writeTo(path);
    const std::string ours = ".duskmarrow-save." + host + ".99999999.0";
    const std::string others = ".duskmarrow-save.elsewhere.99999999.0";
    for (const std::string& name : {ours, others})
        testsupport::writeFileBytes(dir.path().string() + "\\" + name, {1, 2, 3});
    EXPECT_EQ(saveChanged(path), "saved");
    EXPECT_EQ(leftovers(), (std::vector<std::string>{others, "hero.chr"}));
}

TEST_F(SaveOnWindows, PipeIsOpenedThenRefused) {
    const std::string pipe =
        "\\\\.\\pipe\\duskmarrow-test-" + std::to_string(::GetCurrentProcessId());
    const HANDLE server = ::CreateNamedPipeW(fileio::widen(pipe).c_str(), PIPE_ACCESS_DUPLEX,
                                             PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(server, INVALID_HANDLE_VALUE);
    EXPECT_EQ(testsupport::readOutcome(pipe), testsupport::ioError(5));
    ::CloseHandle(server);
}

}  // namespace
