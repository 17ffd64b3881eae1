// Saves on the file systems a player's files live on, mounted for real from an
// image file through FUSE (this kernel has no FAT, exFAT or NTFS of its own),
// and at the limits of paths and sizes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "character_file_builder.h"
#include "charfile/backup.h"
#include "charfile/character_file.h"
#include "child_process.h"
#include "loop_device.h"
#include "outcome.h"
#include "scratch_data_home.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using charfile::CharacterImage;
using testsupport::CharacterFileBuilder;
using testsupport::namesIn;
using testsupport::readFileBytes;
using testsupport::run;
using Names = std::vector<std::string>;

namespace {

// An image file made with `format`, mounted with `mount` on a folder beside
// it for as long as this lives, through a loop device where the driver wants a
// block device; unmounted and detached also when a test fails.
class FuseMount final {
  public:
    FuseMount(const testsupport::TempDir& dir, const std::string& format, const std::string& mount,
              bool throughLoop) {
        if (::access("/dev/fuse", R_OK | W_OK) != 0) {
            refusal_ = "/dev/fuse is missing";
            return;
        }
        const std::string image = dir.file("volume.img");
        if (!run("truncate -s 16M '" + image + "' && " + format + " '" + image + "'")) {
            refusal_ = "cannot make the image: " + format;
            return;
        }
        mounted_ = std::make_unique<testsupport::LoopMount>(image, dir.file("mounted"), mount,
                                                            throughLoop);
        refusal_ = mounted_->refusal();
    }

    const std::string& refusal() const { return refusal_; }
    const std::string& folder() const { return mounted_->folder(); }

  private:
    std::unique_ptr<testsupport::LoopMount> mounted_;
    std::string refusal_;
};

// Opens `path` and saves 41, then 42 as its first skill, each read back.
void saveTwice(const std::string& path, const CharacterFileBuilder& builder) {
    CharacterImage image;
    ASSERT_EQ(testsupport::readOutcome(path, &image), "read");
    for (std::uint8_t skill : {41, 42}) {
        image.SkillBlock[0] = skill;
        ASSERT_EQ(testsupport::saveOutcome(path, image), "saved");
        ASSERT_EQ(testsupport::readOutcome(path, &image), "read");
        EXPECT_EQ(readFileBytes(path), CharacterFileBuilder(builder).skill(0, skill).bytes());
    }
}

struct FuseSystem {
    const char* name;
    const char* format;
    const char* mount;
    bool throughLoop;       // the driver mounts a block device only
    bool longUtf8Names;     // 255 bytes of UTF-8, cut inside a character by a name beside it
    const char* privately;  // the mount options that show everything as the user's alone
};

class SaveOnFuse : public ::testing::TestWithParam<FuseSystem> {};

// Opened, edited and saved twice; nothing left beside the file.
TEST_P(SaveOnFuse, SavesAndLeavesNothingBeside) {
    const FuseSystem system = GetParam();
    const testsupport::ScratchDataHome dataHome;
    const testsupport::TempDir dir;
    const FuseMount mount(dir, system.format, system.mount, system.throughLoop);
    if (!mount.refusal().empty())
        GTEST_SKIP() << mount.refusal();
    std::vector<std::string> names = {"hero.chr"};
    if (system.longUtf8Names) {
        std::string name;
        while (name.size() + 2 <= 250) name += "\u00e9";  // two bytes each
        names.push_back(name + "h.chr" + std::string(255 - name.size() - 5, 'x'));
    }
    for (const std::string& name : names) {
        SCOPED_TRACE(name.size());
        const std::string path = mount.folder() + "/" + name;
        const CharacterFileBuilder builder;
        builder.writeTo(path);
        saveTwice(path, builder);
        EXPECT_EQ(namesIn(mount.folder()), Names{name});
        fs::remove(path);
    }
}

// A data home on such a file system (a USB stick, a shared partition): FAT and
// exFAT have no hard links, so each backup is named by a rename instead, and
// two saves keep two backups, each with its origin.
TEST_P(SaveOnFuse, DataHomeThereKeepsEveryBackup) {
    const FuseSystem system = GetParam();
    const testsupport::TempDir dir;
    const FuseMount mount(dir, system.format, std::string(system.mount) + system.privately,
                          system.throughLoop);
    if (!mount.refusal().empty())
        GTEST_SKIP() << mount.refusal();
    // Not a scratch folder of its own: FAT through FUSE takes no chmod.
    ASSERT_EQ(::setenv("XDG_DATA_HOME", mount.folder().c_str(), 1), 0);
    struct Unset {
        ~Unset() { ::unsetenv("XDG_DATA_HOME"); }
    } unset;
    const std::string backupFolder = mount.folder() + "/duskmarrow-editor/backups/hero.chr";
    const testsupport::TempDir files;
    const std::string path = files.file("hero.chr");
    const CharacterFileBuilder builder;
    builder.writeTo(path);
    saveTwice(path, builder);
    const Names names = namesIn(backupFolder);
    ASSERT_EQ(names.size(), 4u) << ::testing::PrintToString(names);
    for (const std::string& name : names) {
        if (!name.ends_with(".origin")) {
            EXPECT_EQ(readFileBytes(backupFolder + "/" + name + ".origin"),
                      charfile::noteText(charfile::backupOrigin(path),
                                         readFileBytes(backupFolder + "/" + name)));
        }
    }
    EXPECT_EQ(readFileBytes(backupFolder + "/" + names[0]), builder.bytes());
}

INSTANTIATE_TEST_SUITE_P(FileSystems, SaveOnFuse,
                         ::testing::Values(FuseSystem{"FAT", "mkfs.fat", "fusefat -o rw+", false,
                                                      false, ""},
                                           FuseSystem{"exFAT", "mkfs.exfat", "mount.exfat-fuse",
                                                      true, true, " -o umask=077"},
                                           FuseSystem{"NTFS", "mkntfs -F -q -f", "ntfs-3g", false,
                                                      true, " -o umask=077"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file far larger than any character is refused before a byte is read, at
// the open and at the save; a sparse file makes that cheap to show.
TEST(SaveLimits, HugeFileIsRefusedAtTheOpenAndTheSaveBeforeItIsRead) {
    const testsupport::ScratchDataHome dataHome;
    const testsupport::TempDir dir;
    const std::string path = dir.file("hero.chr");
    const CharacterFileBuilder builder;
    for (std::int64_t size :
         {std::int64_t{16777217}, std::int64_t{1} << 30, std::int64_t{64} << 30}) {
        SCOPED_TRACE(size);
        builder.writeTo(path);
        CharacterImage image;
        ASSERT_EQ(testsupport::readOutcome(path, &image), "read");
        ASSERT_EQ(::truncate(path.c_str(), size), 0);
        const std::string refusal = testsupport::refused(
            "The file is " + std::to_string(size) +
            " bytes long; a character file is far smaller, so it was not read.");
        EXPECT_EQ(testsupport::readOutcome(path), refusal);
        EXPECT_EQ(testsupport::saveOutcome(path, image), refusal);
        EXPECT_EQ(fs::file_size(path), static_cast<std::uintmax_t>(size));
        EXPECT_FALSE(fs::exists(dataHome.backupsOf("hero.chr")));
    }
    builder.writeTo(path);
    ASSERT_EQ(::truncate(path.c_str(), 16777216), 0);  // the bound itself is read
    EXPECT_EQ(testsupport::readOutcome(path), "read");
}

// Folders nested past 4096 bytes of path: opened and saved through a relative
// path from the top, and from inside through the bare name. The child removes
// them again, level by level, since no single path reaches the bottom.
TEST(SaveLimits, FileDeeperThanAnyPathLimitOpensAndSaves) {
    const testsupport::ScratchDataHome dataHome;
    const testsupport::TempDir dir;
    const std::string outcome = testsupport::inChild([&] {
        if (::chdir(dir.path().c_str()) != 0)
            return std::string("cannot enter the folder");
        const std::string level(200, 'd');
        std::string relative;
        for (int depth = 0; depth < 24; ++depth) {
            if (::mkdir(level.c_str(), 0700) != 0 || ::chdir(level.c_str()) != 0)
                return std::string("cannot make level ") + std::to_string(depth);
            relative += level + "/";
        }
        CharacterFileBuilder().writeTo("hero.chr");
        std::string report;
        for (const std::string& path : {std::string("hero.chr"), relative + "hero.chr"}) {
            if (path.size() > 200 && ::chdir(dir.path().c_str()) != 0)
                return std::string("cannot go back up");
            CharacterImage image;
            report += testsupport::readOutcome(path, &image) + ", ";
            image.SkillBlock[0] = static_cast<std::uint8_t>(path.size() % 200);
            report += testsupport::saveOutcome(path, image) + "; ";
        }
        for (int depth = 0; depth < 24 && ::chdir(level.c_str()) == 0; ++depth) {
        }
        ::unlink("hero.chr");
        for (int depth = 0; depth < 24; ++depth)
            if (::chdir("..") != 0 || ::rmdir(level.c_str()) != 0)
                return report + "cannot remove the levels";
        return report;
    });
    EXPECT_EQ(outcome, "read, saved; read, saved; ");
    EXPECT_EQ(namesIn(dir.path()), Names{});
}

// Under a strict umask the editor's own folders and files still get 0700 and
// 0600, so that every later save can write its backups.
TEST(SaveUmask, StrictUmaskLeavesTheBackupFoldersUsable) {
    for (const mode_t mask : {mode_t{0277}, mode_t{0777}}) {
        SCOPED_TRACE(mask);
        const testsupport::ScratchDataHome dataHome;
        const testsupport::TempDir dir;
        const std::string path = dir.file("hero.chr");
        CharacterFileBuilder().writeTo(path);
        fs::remove(dataHome.path());  // made by the save, levels and all
        const std::string outcome = testsupport::inChild([&] {
            ::umask(mask);
            std::string report;
            CharacterImage image;
            for (std::uint8_t skill : {1, 2}) {
                report += testsupport::readOutcome(path, &image) + ", ";
                image.SkillBlock[0] = skill;
                report += testsupport::saveOutcome(path, image) + "; ";
            }
            return report;
        });
        EXPECT_EQ(outcome, "read, saved; read, saved; ");
        const std::string backups = dataHome.backupsOf("hero.chr");
        for (const std::string& folder :
             {dataHome.path(), dataHome.path() + "/duskmarrow-editor", backups})
            EXPECT_EQ(testsupport::statusOf(folder).st_mode & 07777, 0700u) << folder;
        const Names names = namesIn(backups);
        ASSERT_EQ(names.size(), 4u);
        for (const std::string& name : names)
            EXPECT_EQ(testsupport::statusOf(backups + "/" + name).st_mode & 07777, 0600u) << name;
    }
}

// The editor's own hidden names beside the file and among its backups, from
// saves killed on this host, go at the next save; those of a process that still runs, of another
// host, or of any other pattern stay.
TEST(SaveLeftovers, HiddenFilesOfKilledSavesOnThisHostAreRemoved) {
    const testsupport::ScratchDataHome dataHome;
    const testsupport::TempDir dir;
    const std::string path = dir.file("hero.chr");
    CharacterFileBuilder().writeTo(path);
    char host[256] = {};
    ASSERT_EQ(::gethostname(host, sizeof host - 1), 0);
    std::string hostPart;
    for (const char* c = host; *c != '\0' && hostPart.size() < 40; ++c)
        hostPart += std::isalnum(static_cast<unsigned char>(*c)) || *c == '-' ? *c : '_';
    const pid_t gone = ::fork();
    if (gone == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const auto hidden = [&](const std::string& from, pid_t process, const char* count) {
        return ".duskmarrow-save." + from + "." + std::to_string(process) + "." + count;
    };
    const std::string killed = hidden(hostPart, gone, "3");
    const Names kept = {hidden(hostPart, ::getppid(), "0"), hidden("elsewhere", gone, "1"),
                        hidden(hostPart, gone, "zz"), ".hero.chr.swp"};
    // Beside the file and among its backups alike.
    const std::string backups = dataHome.backupsOf("hero.chr");
    fs::create_directories(backups);
    for (const std::string& name : kept) testsupport::writeFileBytes(dir.file(name), {1});
    testsupport::writeFileBytes(dir.file(killed), {1});
    testsupport::writeFileBytes(backups + "/" + killed, {1});
    testsupport::writeFileBytes(backups + "/" + kept[0], {1});
    CharacterImage image;
    ASSERT_EQ(testsupport::readOutcome(path, &image), "read");
    image.SkillBlock[0] = 5;
    ASSERT_EQ(testsupport::saveOutcome(path, image), "saved");
    Names expected = kept;
    expected.push_back("hero.chr");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(namesIn(dir.path()), expected);
    const Names inBackups = namesIn(backups);
    EXPECT_EQ(std::count(inBackups.begin(), inBackups.end(), killed), 0);
    EXPECT_EQ(std::count(inBackups.begin(), inBackups.end(), kept[0]), 1);
}

}  // namespace
