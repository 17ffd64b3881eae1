// The backups as a history: no copy twice in a row, none left by a save that
// changed nothing, the one that may be the only good copy kept and named, each
// with the path it was taken from, and only in folders that are the user's own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>

#include "character_file_builder.h"
#include "charfile/backup.h"
#include "charfile/character_file.h"
#include "charfile/restore.h"
#include "child_process.h"
#include "fault_injector.h"
#include "outcome.h"
#include "scratch_data_home.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using charfile::CharacterImage;
using fileio::Call;
using testsupport::CharacterFileBuilder;
using testsupport::readFileBytes;
using testsupport::writeFileBytes;
using Names = std::vector<std::string>;

namespace {

// The backup makes the first new file, its origin file the second.
constexpr std::size_t kReplacesNewFile = 2;

class BackupHistory : public ::testing::Test {
  protected:
    void SetUp() override { image = open(path); }

    static CharacterImage open(const std::string& file) {
        CharacterImage read;
        EXPECT_EQ(testsupport::readOutcome(file, &read), "read");
        return read;
    }

    CharacterImage edit(std::uint8_t skill) const {
        CharacterImage edited = image;
        edited.SkillBlock[0] = skill;
        return edited;
    }

    // The backups, oldest first, without their origin files.
    Names backups() const {
        if (!fs::exists(folder))
            return {};
        Names names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.push_back(entry.path().filename());
        Names sorted = charfile::backupsNewestFirst(names);
        std::reverse(sorted.begin(), sorted.end());
        return sorted;
    }

    std::string newest() const { return backups().empty() ? "" : folder + "/" + backups().back(); }

    const testsupport::ScratchDataHome dataHome;
    const testsupport::TempDir dir;
    const CharacterFileBuilder builder;
    const std::vector<std::uint8_t> original = builder.bytes();
    const std::string path = builder.writeTo(dir.file("hero.chr"));
    const std::string folder = dataHome.backupsOf("hero.chr");
    CharacterImage image;
};

TEST_F(BackupHistory, BytesLikeTheNewestBackupOfThePathAreNotBackedUpAgain) {
    charfile::SaveCharacter(path, edit(1));
    // The game writes the old state back; the next save backs up the same bytes.
    writeFileBytes(path, original);
    charfile::SaveCharacter(path, edit(2));
    EXPECT_EQ(backups().size(), 1u);
    EXPECT_EQ(readFileBytes(newest()), original);

    // The same bytes under the same name elsewhere are another file's history.
    const testsupport::TempDir elsewhere;
    const std::string other = builder.writeTo(elsewhere.file("hero.chr"));
    charfile::SaveCharacter(other, open(other));
    EXPECT_EQ(backups().size(), 2u);

    // Only the newest of this path counts: an older copy of the same bytes does not.
    charfile::SaveCharacter(path, open(path));
    writeFileBytes(path, original);
    charfile::SaveCharacter(path, edit(3));
    EXPECT_EQ(backups().size(), 4u);
}

// The newest backup is compared piece by piece: a file of several pieces is
// the same state only to its last byte, and of its length.
TEST_F(BackupHistory, LargeFileIsTheSameStateOnlyToItsLastByte) {
    const auto large = CharacterFileBuilder(builder).size(200000).bytes();
    writeFileBytes(path, large);
    image = open(path);
    auto lastByte = large;
    lastByte.back() ^= 1;
    auto shorter = large;
    shorter.pop_back();
    std::uint8_t skill = 1;
    for (const auto& state : {large, large, lastByte, shorter}) {
        writeFileBytes(path, state);
        charfile::SaveCharacter(path, edit(skill++));
    }
    EXPECT_EQ(backups().size(), 3u);
    EXPECT_EQ(readFileBytes(newest()), shorter);
}

TEST_F(BackupHistory, RecordsThePathMadeAbsoluteWithoutResolvingLinks) {
    fs::create_directory(dir.path() / "real");
    fs::create_directory_symlink(dir.path() / "real", dir.path() / "link");
    const std::string target = builder.writeTo(dir.file("real/hero.chr"));
    const fs::path here = fs::current_path();
    fs::current_path(dir.path());
    const std::string opened = "./link//hero.chr";
    charfile::SaveCharacter(opened, open(opened));
    fs::current_path(here);
    const auto origin = readFileBytes(newest() + ".origin");
    EXPECT_EQ(std::string(origin.begin(), std::find(origin.begin(), origin.end(), 0)),
              dir.file("link/hero.chr"));
    EXPECT_EQ(charfile::backupOrigin("/a/./b//c/../d"), "/a/b/c/../d");
    EXPECT_EQ(charfile::backupOrigin("/"), "/");
}

TEST_F(BackupHistory, SaveThatFailsBeforeTouchingTheFileRemovesOnlyTheBackupItWrote) {
    charfile::SaveCharacter(path, edit(1));
    const auto afterFirst = readFileBytes(path);
    for (const bool sameAsNewest : {false, true}) {
        SCOPED_TRACE(sameAsNewest ? "found" : "written");
        if (sameAsNewest)
            writeFileBytes(path, original);
        const Names before = backups();
        testsupport::FaultInjector faults;
        faults.fail(Call::Rename, 0, testsupport::failWith(EIO));
        EXPECT_EQ(testsupport::saveOutcome(path, open(path)), testsupport::ioError(31));
        EXPECT_EQ(backups(), before);
        EXPECT_EQ(readFileBytes(path), sameAsNewest ? original : afterFirst);
    }
}

TEST_F(BackupHistory, SaveThatFailsWhileWritingInPlaceKeepsTheBackupAndSaysWhereItIs) {
    testsupport::FaultInjector faults;
    faults.fail(Call::CreateTemp, kReplacesNewFile, testsupport::failWith(EACCES));
    // The backup's write, its origin's, then the write into the file.
    faults.fail(Call::Write, 2, testsupport::failWith(EIO));
    const std::string outcome = testsupport::saveOutcome(path, edit(5));
    ASSERT_EQ(backups().size(), 1u);
    EXPECT_EQ(outcome,
              "failed: I/O-Fehler 31. The file may be damaged; its copy from before the "
              "save is \"" +
                  newest() + "\".");
    EXPECT_EQ(readFileBytes(newest()), original);
}

TEST_F(BackupHistory, PrunesOnlyAfterASuccessAndNeverFailsTheSaveForIt) {
    fs::create_directories(folder);
    const std::string origin = charfile::backupOrigin(path);
    for (int i = 0; i < 20; ++i) {
        const std::string name = folder + "/2000010" + std::to_string(i % 9 + 1) + "T0000" +
                                 std::to_string(10 + i) + "Z";
        writeFileBytes(name, {std::uint8_t(i)});
        writeFileBytes(name + ".origin", {origin.begin(), origin.end()});
    }
    const Names twenty = backups();
    ASSERT_EQ(twenty.size(), 20u);
    {
        testsupport::FaultInjector faults;
        faults.fail(Call::Rename, 0, testsupport::failWith(EIO));
        EXPECT_EQ(testsupport::saveOutcome(path, edit(1)), testsupport::ioError(31));
    }
    EXPECT_EQ(backups(), twenty);
    for (const int error : {ENOENT, EIO}) {
        SCOPED_TRACE(error);
        testsupport::FaultInjector faults;
        faults.always(Call::Remove, testsupport::failWith(error));
        image = charfile::SaveCharacter(path, edit(static_cast<std::uint8_t>(error)));
        EXPECT_EQ(backups().size(), error == ENOENT ? 21u : 22u);
    }
    image = charfile::SaveCharacter(path, edit(9));
    EXPECT_EQ(backups().size(), 20u);
    EXPECT_FALSE(fs::exists(folder + "/" + twenty[0] + ".origin"));
}

// Pruning passes over a name it cannot remove (a folder of a backup's name)
// and prunes the rest; an origin file whose backup is gone (a crash between
// their names, or between their removals) is tidied away with them.
TEST_F(BackupHistory, PruningPassesOverWhatCannotBeRemovedAndTidiesOriginsWithoutBackup) {
    fs::create_directories(folder);
    const std::string origin = charfile::backupOrigin(path);
    const auto plant = [&](const std::string& name) {
        writeFileBytes(folder + "/" + name + ".origin", {origin.begin(), origin.end()});
    };
    for (unsigned long long i = 1; i <= 24; ++i) {
        const std::string name = charfile::backupName(i, 1600000000);
        plant(name);
        if (i == 5)
            fs::create_directory(folder + "/" + name);
        else
            writeFileBytes(folder + "/" + name, {std::uint8_t(i)});
    }
    const std::string lost = charfile::backupName(30, 1600000000);
    plant(lost);
    plant("notes");
    image = charfile::SaveCharacter(path, edit(1));
    Names files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && !entry.path().string().ends_with(".origin"))
            files.push_back(entry.path().filename());
    }
    EXPECT_EQ(files.size(), 20u);
    const std::string stuck = folder + "/" + charfile::backupName(5, 1600000000);
    EXPECT_TRUE(fs::is_directory(stuck));
    EXPECT_TRUE(fs::exists(stuck + ".origin"));
    EXPECT_FALSE(fs::exists(folder + "/" + charfile::backupName(4, 1600000000) + ".origin"));
    EXPECT_FALSE(fs::exists(folder + "/" + lost + ".origin"));
    EXPECT_TRUE(fs::exists(folder + "/notes.origin"));
}

// A backup numbered far beyond the rest (put there by hand) is listed and
// restored when named, but neither numbers the next backups nor stands for
// the state before the last save.
TEST_F(BackupHistory, ANumberFarBeyondTheHistoryNeverStandsForTheNewest) {
    image = charfile::SaveCharacter(path, edit(1));
    image = charfile::SaveCharacter(path, edit(2));
    const std::string planted = "999999999999999999-20200101T000000Z";
    const auto plantedBytes = CharacterFileBuilder(builder).skill(0, 200).bytes();
    const std::string origin = charfile::backupOrigin(path);
    writeFileBytes(folder + "/" + planted, plantedBytes);
    writeFileBytes(folder + "/" + planted + ".origin", {origin.begin(), origin.end()});
    const auto beforeLast = readFileBytes(path);
    image = charfile::SaveCharacter(path, edit(3));
    const std::string last = backups().back();
    EXPECT_EQ(last.substr(0, 7), "000003-");
    EXPECT_EQ(charfile::RestoreCharacter(path).name, last);
    EXPECT_EQ(readFileBytes(path), beforeLast);
    const auto listed = charfile::ListBackups(path);
    EXPECT_TRUE(std::any_of(listed.begin(), listed.end(),
                            [&](const auto& backup) { return backup.name == planted; }));
    charfile::RestoreCharacter(path, planted);
    EXPECT_EQ(readFileBytes(path), plantedBytes);
}

// Games that name every slot's file alike: the saves of one slot never push
// out another's backups; each origin keeps its own newest 20.
TEST_F(BackupHistory, EachFileKeepsItsOwnHistory) {
    const testsupport::TempDir copies;
    const std::string copy = builder.writeTo(copies.file("hero.chr"));
    for (std::uint8_t skill = 1; skill <= 5; ++skill)
        image = charfile::SaveCharacter(path, edit(skill));
    CharacterImage other = open(copy);
    for (std::uint8_t skill = 1; skill <= 21; ++skill) {
        other.SkillBlock[0] = skill;
        other = charfile::SaveCharacter(copy, other);
    }
    std::size_t own = 0, others = 0;
    for (const auto& backup : charfile::ListBackups(path))
        ++(backup.origin == charfile::BackupOrigin::ThisFile ? own : others);
    EXPECT_EQ(own, 5u);
    EXPECT_EQ(others, 20u);
    EXPECT_EQ(charfile::RestoreCharacter(path).name, backups()[4]);
}

// Backups named a year ahead (a clock that ran fast, copies put back by hand)
// neither stand for the state before the last save nor push new ones out.
TEST_F(BackupHistory, ALaterSaveIsNewerWhateverTheClockSaid) {
    fs::create_directories(folder);
    const std::string origin = charfile::backupOrigin(path);
    Names ahead;
    for (int i = 0; i < 20; ++i) {
        ahead.push_back(charfile::backupName(1, 4102444800 + i).substr(7));  // 2100
        writeFileBytes(folder + "/" + ahead.back(), CharacterFileBuilder().skill(0, 200).bytes());
        writeFileBytes(folder + "/" + ahead.back() + ".origin", {origin.begin(), origin.end()});
    }
    std::vector<std::uint8_t> beforeLast;
    for (std::uint8_t skill = 1; skill <= 4; ++skill) {
        beforeLast = readFileBytes(path);
        image = charfile::SaveCharacter(path, edit(skill));
    }
    const Names kept = backups();
    EXPECT_EQ(kept.size(), 20u);
    EXPECT_EQ(std::count_if(kept.begin(), kept.end(),
                            [](const std::string& name) { return name[6] == '-'; }),
              4);
    charfile::RestoreCharacter(path);
    EXPECT_EQ(readFileBytes(path), beforeLast);
}

// Every level the editor uses under the data home must be the user's own and
// writable by no one else; a level that is not stops the save before the file
// is touched, and the message names that level.
TEST_F(BackupHistory, FolderLevelsWritableByOthersOrLinkedElsewhereAreRefused) {
    const std::string editorFolder = dataHome.path() + "/duskmarrow-editor";
    const testsupport::TempDir elsewhere;
    for (const std::string& level : {editorFolder, editorFolder + "/backups", folder}) {
        for (const std::string how : {"0777", "0720", "0755", "link"}) {
            SCOPED_TRACE(level + " " + how);
            fs::remove_all(editorFolder);
            fs::create_directories(folder);
            for (const std::string& each : {editorFolder, editorFolder + "/backups", folder})
                fs::permissions(each, fs::perms::owner_all);
            if (how == "link") {
                fs::rename(level, elsewhere.path() / "moved");
                fs::create_directory_symlink(elsewhere.path() / "moved", level);
            } else {
                fs::permissions(level, static_cast<fs::perms>(std::stoi(how, nullptr, 8)));
            }
            const std::string outcome = testsupport::saveOutcome(path, edit(7));
            fs::remove_all(elsewhere.path() / "moved");
            if (how == "0755") {
                EXPECT_EQ(outcome, "saved");
                writeFileBytes(path, original);
                continue;
            }
            EXPECT_EQ(outcome, testsupport::noBackup(level, 5));
            EXPECT_EQ(readFileBytes(path), original);
            EXPECT_EQ(dir.entries(), Names{"hero.chr"});
        }
    }
}

// The folder is checked once, opened; a folder put in its place meanwhile gets
// nothing.
TEST_F(BackupHistory, IsWrittenIntoTheFolderThatWasCheckedEvenWhenItIsSwappedMeanwhile) {
    image = charfile::SaveCharacter(path, edit(1));
    const std::string moved = dataHome.path() + "/moved";
    {
        testsupport::FaultInjector faults;
        bool swapped = false;
        faults.watch([&](Call call) {
            if (call == Call::CreateTemp && !swapped) {
                swapped = true;
                fs::rename(folder, moved);
                fs::create_directory(folder);
            }
        });
        charfile::SaveCharacter(path, edit(2));
    }
    EXPECT_EQ(testsupport::namesIn(folder), Names{});
    EXPECT_EQ(testsupport::namesIn(moved).size(), 4u);
}

// The host part of the editor's hidden names: letters, digits and '-' kept.
std::string hostPart() {
    char name[256] = {};
    ::gethostname(name, sizeof name - 1);
    std::string part;
    for (const char* c = name; *c != '\0' && part.size() < 40; ++c)
        part += std::isalnum(static_cast<unsigned char>(*c)) || *c == '-' ? *c : '_';
    return part.empty() ? "_" : part;
}

pid_t goneProcess() {
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

TEST_F(BackupHistory, SuccessfulSaveRemovesWhatKilledSavesOfThisHostLeftInTheFolder) {
    charfile::SaveCharacter(path, edit(1));
    const std::string gone = std::to_string(goneProcess());
    const std::string left = ".duskmarrow-save." + hostPart() + "." + gone + ".0";
    const Names kept = {".duskmarrow-save." + hostPart() + ".1.0",  // a process that runs
                        ".duskmarrow-save.another-host." + gone + ".0", ".new.x"};
    for (const std::string& name : kept) writeFileBytes(folder + "/" + name, {1});
    writeFileBytes(folder + "/" + left, {1});
    {
        testsupport::FaultInjector faults;
        faults.fail(Call::Rename, 0, testsupport::failWith(EIO));
        EXPECT_EQ(testsupport::saveOutcome(path, open(path)), testsupport::ioError(31));
    }
    EXPECT_TRUE(fs::exists(folder + "/" + left));
    charfile::SaveCharacter(path, open(path));
    EXPECT_FALSE(fs::exists(folder + "/" + left));
    for (const std::string& name : kept) EXPECT_TRUE(fs::exists(folder + "/" + name)) << name;
}

TEST_F(BackupHistory, FolderMadeByAnotherUserIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a folder as another user";
    fs::permissions(dataHome.path(), fs::perms::all);
    const std::string made = testsupport::inChild([&] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            return std::string("skip: cannot become another user");
        // Private to that user, as a careful one would make it.
        return ::mkdir((dataHome.path() + "/duskmarrow-editor").c_str(), 0700) == 0
                   ? std::string("made")
                   : std::string("skip: mkdir failed");
    });
    if (testsupport::isSkip(made))
        GTEST_SKIP() << made;
    ASSERT_EQ(made, "made");
    EXPECT_EQ(testsupport::saveOutcome(path, edit(7)),
              testsupport::noBackup(dataHome.path() + "/duskmarrow-editor", 5));
    EXPECT_EQ(readFileBytes(path), original);
}

TEST(BackupFolderName, LongNamesAreCutAtACharacterBoundaryAndTellApartByAHash) {
    const std::string ascii(300, 'a');
    std::string umlauts;
    for (int i = 0; i < 150; ++i) umlauts += "\xC3\xA4";
    const std::string latin1(300, '\xE4');
    EXPECT_EQ(charfile::backupFolderName("hero.chr", 255), "hero.chr");
    EXPECT_EQ(charfile::backupFolderName(ascii.substr(0, 255), 255), ascii.substr(0, 255));
    const struct {
        std::string name;
        std::size_t kept;
    } cases[] = {{ascii, 242},
                 {umlauts, 242},
                 {"x" + umlauts, 241},
                 {umlauts.substr(1), 242},
                 {latin1, 242}};
    for (const auto& c : cases) {
        const std::string cut = charfile::backupFolderName(c.name, 255);
        SCOPED_TRACE(cut);
        EXPECT_EQ(cut.size(), c.kept + 13);
        EXPECT_EQ(cut.substr(0, c.kept), c.name.substr(0, c.kept));
        EXPECT_EQ(cut[c.kept], '~');
    }
    EXPECT_NE(charfile::backupFolderName(ascii + "b", 255),
              charfile::backupFolderName(ascii + "c", 255));
    EXPECT_EQ(charfile::backupFolderName(ascii, 100).size(), 100u);
}

}  // namespace
