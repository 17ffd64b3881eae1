// Real faults around a save, made without the test hook: other programs
// changing the file, awkward names and links, and the limits of the machine.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "character_file_builder.h"
#include "charfile/backup.h"
#include "charfile/restore.h"
#include "child_process.h"
#include "immutable_flag.h"
#include "outcome.h"
#include "scratch_data_home.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using charfile::CharacterImage;
using testsupport::CharacterFileBuilder;
using testsupport::namesIn;
using testsupport::readFileBytes;
using testsupport::statusOf;
using testsupport::writeFileBytes;

namespace {

// The three edited values, shared by edited and editedBytes. A test compares the saved file byte
// for byte with editedBytes, so this checks that these three fields changed and nothing else did.
constexpr std::int32_t kNewStrength = 4321;
constexpr std::uint8_t kNewSkill = 99;
constexpr std::uint16_t kNewLevel = 77;

// The edit every test saves, applied to an opened image and to a builder.
CharacterImage edited(CharacterImage image) {
    image.AttributeBlock[0] = kNewStrength;
    image.SkillBlock[0] = kNewSkill;
    image.LevelWord = kNewLevel;
    return image;
}

// Takes the builder by value, so chaining the setters changes only this copy and the caller's
// builder still gives the unedited bytes.
std::vector<std::uint8_t> editedBytes(CharacterFileBuilder builder) {
    return builder.strength(kNewStrength).skill(0, kNewSkill).levelWord(kNewLevel).bytes();
}

// Uses EXPECT_EQ rather than ASSERT, so a failed read marks the test failed but still returns the
// image, and the caller carries on with whatever the read left in it.
CharacterImage opened(const std::string& path) {
    CharacterImage image;
    EXPECT_EQ(testsupport::readOutcome(path, &image), "read");
    return image;
}

using Names = std::vector<std::string>;

// Each test starts with hero.chr written from a default builder in a fresh temporary folder and
// already opened into image. Tests change the file on disk after that open to act as another
// program.
class RealFaults : public ::testing::Test {
  protected:
    void SetUp() override {
        // The write must come before the open, since image has to be read from exactly these
        // bytes.
        builder.writeTo(path);
        image = opened(path);
    }

    // Members are initialised in declaration order, so dir exists before path uses it, and builder
    // exists before original is taken from it.
    const testsupport::TempDir dir;
    const std::string path = dir.file("hero.chr");
    const CharacterFileBuilder builder;
    const std::vector<std::uint8_t> original = builder.bytes();
    CharacterImage image;
};

// The file is gone when the save runs. The empty listing shows the save reports the error without
// creating the file again.
TEST_F(RealFaults, FileRemovedBeforeTheSaveIsNotFoundAndNothingIsCreated) {
    fs::remove(path);
    EXPECT_EQ(testsupport::saveOutcome(path, edited(image)), "I/O error 2: Datei nicht gefunden");
    EXPECT_EQ(dir.entries(), Names{});
}

TEST_F(RealFaults, FileChangedToAnotherLayoutSinceTheOpenIsRefusedAndLeftAlone) {
    // Each entry writes other bytes over the opened file. The label feeds SCOPED_TRACE, so a
    // failure names the change that caused it.
    const struct {
        const char* change;
        std::function<void(std::vector<std::uint8_t>&)> apply;
    } changes[] = {
        {"cut inside the skills", [](auto& bytes) { bytes.resize(660); }},
        {"cut before the presence bytes", [](auto& bytes) { bytes.resize(100); }},
        {"emptied", [](auto& bytes) { bytes.clear(); }},
        {"other stat presence", [](auto& bytes) { bytes[562] = 0xDF; }},
        {"other wealth presence", [](auto& bytes) { bytes[563] = 0x1F; }},
        {"unlisted stat presence", [](auto& bytes) { bytes[562] = 0x12; }},
        {"saved by the game with fewer stat fields",
         [](auto& bytes) { bytes = CharacterFileBuilder().statPresence(0xDF).bytes(); }},
        {"saved by the game without the stash",
         [](auto& bytes) { bytes = CharacterFileBuilder().wealthPresence(0x7F).bytes(); }},
    };
    // Every round starts again from original, so the changes never pile up, and the image is
    // always the one opened in SetUp.
    for (const auto& [change, apply] : changes) {
        SCOPED_TRACE(change);
        std::vector<std::uint8_t> changed = original;
        apply(changed);
        writeFileBytes(path, changed);
        EXPECT_EQ(testsupport::saveOutcome(path, edited(image)),
                  testsupport::refused(
                      "The character file has changed since it was opened; open it again."));
        // A refused save must leave the disk exactly as the other program left it, with no extra
        // name such as a backup or temporary file in the folder.
        EXPECT_EQ(readFileBytes(path), changed);
        EXPECT_EQ(dir.entries(), Names{"hero.chr"});
    }
}

// The file has grown by 300 bytes of 0xA5 since the open. The save succeeds, and the expected
// bytes are the edited image followed by that same tail, unchanged.
TEST_F(RealFaults, FileGrownSinceTheOpenKeepsWhatWasAdded) {
    const std::vector<std::uint8_t> added(300, 0xA5);
    std::vector<std::uint8_t> grown = original;
    grown.insert(grown.end(), added.begin(), added.end());
    writeFileBytes(path, grown);

    ASSERT_EQ(testsupport::saveOutcome(path, edited(image)), "saved");
    std::vector<std::uint8_t> expected = editedBytes(builder);
    expected.insert(expected.end(), added.begin(), added.end());
    EXPECT_EQ(readFileBytes(path), expected);
}

// A directory stands at the file's name. Read and save both give ioError(5), and the directory
// stays empty, so the save put nothing inside it.
TEST_F(RealFaults, FolderChosenAsTheFileIsAccessDenied) {
    const std::string folder = dir.file("folder.chr");
    fs::create_directory(folder);
    EXPECT_EQ(testsupport::readOutcome(folder), testsupport::ioError(5));
    EXPECT_EQ(testsupport::saveOutcome(folder, edited(image)), testsupport::ioError(5));
    EXPECT_TRUE(fs::is_empty(folder));
    EXPECT_EQ(dir.entries(), (Names{"folder.chr", "hero.chr"}));
}

// Each name gets its own temporary folder, so the listing holds only that name. The names cover
// spaces at either end, non-ASCII letters and leading dashes.
TEST(RealFaultNames, SpacesNonAsciiAndLeadingDashesOpenAndSave) {
    for (const char* name : {"my hero.chr", " leading space.chr", "trailing space.chr ",
                             "H\u00f6llenf\u00fcrst \u00c6r\u00f8sk\u00f8bing.chr",
                             "\u30d2\u30fc\u30ed\u30fc.chr", "-hero.chr", "--force -rf.chr"}) {
        SCOPED_TRACE(name);
        const testsupport::TempDir dir;
        const CharacterFileBuilder builder;
        const std::string path = builder.writeTo(dir.file(name));
        ASSERT_EQ(testsupport::saveOutcome(path, edited(opened(path))), "saved");
        EXPECT_EQ(readFileBytes(path), editedBytes(builder));
        EXPECT_EQ(dir.entries(), Names{name});
    }
}

// hero.lnk points to real/hero.chr by a relative path and chain.lnk points to hero.lnk, so the
// second case resolves through two links.
TEST(RealFaultLinks, SymbolicLinksStayLinksAndTheirTargetGetsTheSave) {
    const testsupport::TempDir dir;
    const fs::path real = dir.path() / "real";
    const fs::path links = dir.path() / "links";
    fs::create_directories(real);
    fs::create_directories(links);
    const CharacterFileBuilder builder;
    builder.writeTo((real / "hero.chr").string());
    fs::create_symlink("../real/hero.chr", links / "hero.lnk");
    fs::create_symlink("hero.lnk", links / "chain.lnk");

    for (const char* link : {"hero.lnk", "chain.lnk"}) {
        SCOPED_TRACE(link);
        // Rewrites the original before each case, so the second case opens unedited bytes rather
        // than the file the first case saved.
        builder.writeTo((real / "hero.chr").string());
        const std::string path = (links / link).string();
        // Kept so the test can show that the link still exists after the save, still points where
        // it did, and was not replaced by a regular file.
        const fs::path target = fs::read_symlink(path);
        ASSERT_EQ(testsupport::saveOutcome(path, edited(opened(path))), "saved");
        EXPECT_TRUE(fs::is_symlink(path));
        EXPECT_EQ(fs::read_symlink(path), target);
        EXPECT_EQ(readFileBytes((real / "hero.chr").string()), editedBytes(builder));
        EXPECT_EQ(namesIn(links), (Names{"chain.lnk", "hero.lnk"}));
        EXPECT_EQ(namesIn(real), Names{"hero.chr"});
    }
}

// The open's, the save's and the restore's outcomes through `path`.
std::vector<std::string> outcomesThrough(const std::string& path, const CharacterImage& image) {
    // The last entry starts as "restored" and is replaced by the refusal text only when
    // RestoreCharacter throws, so all three steps compare as plain strings.
    std::vector<std::string> outcomes{testsupport::readOutcome(path),
                                      testsupport::saveOutcome(path, image), "restored"};
    try {
        charfile::RestoreCharacter(path);
    } catch (const std::exception& error) {
        outcomes.back() = testsupport::refused(error.what());
    }
    return outcomes;
}

// Three copies of one refusal: the open, the save and the restore must each give this same text.
const std::vector<std::string> kAllRefused(
    3, testsupport::refused("The path leads through a symbolic link of another user, which was "
                            "not followed; open the file it points to by its own path if you "
                            "trust it."));

// A shares hero.chr in a sticky folder everyone may write; B saved it once, so
// it has a backup. A then puts a link to B's own file at that name: neither
// B's restore nor B's open or save follows it. A link of the folder's owner is
// followed as before.
TEST(RealFaultLinks, LinkOfAnotherUserIsFollowedOnlyWhenThatUserOwnsTheFolder) {
    // Root is needed to chown files and to setuid to another user in a child process.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can act as two other users";
    // A user id other than root's. setgid reuses the same number as a group id.
    constexpr uid_t kSharer = 1235;
    const testsupport::ScratchDataHome dataHome;
    const testsupport::TempDir dir;
    const std::string shared = dir.file("shared");
    const std::string own = dir.file("profile");
    fs::create_directory(shared);
    // 01777 lets everyone write in shared but keeps the sticky bit. The parent at 0755 lets only
    // its owner add entries there.
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const CharacterFileBuilder builder;
    const std::string path = shared + "/hero.chr";
    builder.writeTo(path);
    // The file belongs to the other user, and root saves it once so that it already has a backup
    // when the link appears.
    ASSERT_EQ(::chown(path.c_str(), kSharer, kSharer), 0);
    ASSERT_EQ(testsupport::saveOutcome(path, edited(opened(path))), "saved");
    // own is root's file that the link will point to, and mine holds its bytes so the test can
    // show afterwards that nothing reached it through the link.
    builder.writeTo(own);
    const auto mine = readFileBytes(own);

    // In a child that becomes the other user, replaces folder/hero.chr with a symlink to own and
    // reports one string. ENOENT from unlink is accepted, for a folder with no hero.chr yet.
    const auto asSharer = [&](const std::string& folder) {
        return testsupport::inChild([&] {
            // setgid must come before setuid, because once the uid is no longer root the group can
            // no longer be changed.
            if (::setgid(kSharer) != 0 || ::setuid(kSharer) != 0)
                return std::string("cannot become the other user");
            if (::unlink((folder + "/hero.chr").c_str()) != 0 && errno != ENOENT)
                return std::string("cannot remove the file");
            return std::string(::symlink(own.c_str(), (folder + "/hero.chr").c_str()) == 0
                                   ? "linked"
                                   : "cannot link");
        });
    };
    ASSERT_EQ(asSharer(shared), "linked");
    // The image is opened from own, so a save that followed the link would write valid edited
    // bytes into own. own must still equal mine.
    EXPECT_EQ(outcomesThrough(path, edited(opened(own))), kAllRefused);
    EXPECT_EQ(readFileBytes(own), mine);

    // The folder hers belongs to the other user, so the same link made there by that user is
    // followed, and own receives the edited bytes.
    const std::string hers = dir.file("hers");
    fs::create_directory(hers);
    ASSERT_EQ(::chown(hers.c_str(), kSharer, kSharer), 0);
    ASSERT_EQ(asSharer(hers), "linked");
    EXPECT_EQ(testsupport::saveOutcome(hers + "/hero.chr", edited(opened(own))), "saved");
    EXPECT_EQ(readFileBytes(own), editedBytes(builder));
}

// A folder everyone may write, without the sticky bit: A puts a link to B's
// own folder in place of the folder B saved through. Neither B's open, save
// nor restore follows it, at whichever step of the path it lies.
TEST(RealFaultLinks, LinkOfAnotherUserInTheFolderPartIsNotFollowed) {
    // Root is needed to setuid to another user in the child.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can act as another user";
    constexpr uid_t kSharer = 1236;
    const testsupport::ScratchDataHome dataHome;
    const testsupport::TempDir dir;
    const std::string shared = dir.file("shared");
    const std::string own = dir.file("mine");
    fs::create_directories(own + "/deeper");
    fs::create_directory(shared);
    // 0777 without the sticky bit lets the other user add a name in shared, here the saves link,
    // which replaces the folder that root created and removed.
    ASSERT_EQ(::chmod(shared.c_str(), 0777), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    const CharacterFileBuilder builder;
    for (const std::string& file : {own + "/hero.chr", own + "/deeper/hero.chr"})
        builder.writeTo(file);
    const auto mine = readFileBytes(own + "/hero.chr");
    // The link as the folder of the file, and as a folder further up.
    for (const std::string tail : {"saves/hero.chr", "saves/deeper/hero.chr"}) {
        SCOPED_TRACE(tail);
        const std::string path = shared + "/" + tail;
        fs::remove_all(shared + "/saves");
        fs::create_directories(fs::path(path).parent_path());
        builder.writeTo(path);
        // A real save through real folders comes first, so the path has been saved before the link
        // takes its place.
        ASSERT_EQ(testsupport::saveOutcome(path, edited(opened(path))), "saved");
        // Cleared again so that the other user can create saves as a link.
        fs::remove_all(shared + "/saves");
        const std::string linked = testsupport::inChild([&] {
            if (::setgid(kSharer) != 0 || ::setuid(kSharer) != 0)
                return std::string("cannot become the other user");
            return std::string(::symlink(own.c_str(), (shared + "/saves").c_str()) == 0
                                   ? "linked"
                                   : "cannot link");
        });
        ASSERT_EQ(linked, "linked");
        EXPECT_EQ(outcomesThrough(path, edited(opened(own + "/hero.chr"))), kAllRefused);
        EXPECT_EQ(readFileBytes(own + "/hero.chr"), mine);
        EXPECT_EQ(readFileBytes(own + "/deeper/hero.chr"), mine);
        // fs::remove on a symlink removes only the link, so own and its files are kept for the
        // next case.
        fs::remove(shared + "/saves");
    }
}

// hero.lnk points at a hero.chr that no longer exists. The save gives ioError(2), and the listing
// shows it did not create a target through the link.
TEST_F(RealFaults, DanglingLinkIsNotFoundAndCreatesNoTarget) {
    fs::remove(path);
    fs::create_symlink("hero.chr", dir.file("hero.lnk"));
    EXPECT_EQ(testsupport::saveOutcome(dir.file("hero.lnk"), edited(image)),
              testsupport::ioError(2));
    EXPECT_EQ(dir.entries(), Names{"hero.lnk"});
}

// Fills the file system that `folder` lies on, to the last byte.
void fillUp(const std::string& folder) {
    // Does nothing more if the open fails, because the loop condition checks fd.
    const int fd = ::open((folder + "/filler").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    const std::vector<char> chunk(4096, 'x');
    // Writes 4096-byte chunks until a write comes back short or fails, then halves the size and
    // tries again, ending after size 1, so even the last few free bytes are used up.
    for (std::size_t size = chunk.size(); fd >= 0 && size > 0; size /= 2)
        while (::write(fd, chunk.data(), size) == static_cast<ssize_t>(size)) {
        }
    ::close(fd);
}

TEST_F(RealFaults, FullFileSystemFailsWithDiskFullAndKeepsTheFile) {
    // The tmpfs is mounted on this folder inside the child only, so the parent never sees the
    // small file system.
    const std::string folder = dir.file("tiny");
    fs::create_directory(folder);
    const CharacterImage changed = edited(image);
    const std::string outcome = testsupport::inChild([&]() -> std::string {
        // With a private mount namespace, the mount below does not appear for the parent or for
        // other processes.
        if (::unshare(CLONE_NEWNS) != 0)
            return std::string("skip: no private mount namespace: ") + std::strerror(errno);
        // All mounts are marked private first, recursively, so the tmpfs mount does not spread
        // back into the parent's namespace.
        if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("duskmarrow-test", folder.c_str(), "tmpfs", 0, "size=16k") != 0)
            return std::string("skip: cannot mount a tmpfs: ") + std::strerror(errno);
        const std::string file = folder + "/hero.chr";
        writeFileBytes(file, original);
        fillUp(folder);
        // Everything the parent checks is folded into one string: the outcome, a note if the
        // file's bytes changed, and each name left in the folder.
        std::string result = testsupport::saveOutcome(file, changed);
        if (readFileBytes(file) != original)
            result += "; the file changed";
        for (const std::string& name : namesIn(folder)) result += "; " + name;
        return result;
    });
    if (testsupport::isSkip(outcome))
        GTEST_SKIP() << outcome;
    // Expects the error with only filler and hero.chr left, and no note about changed bytes, so
    // the save left neither a partial file nor an extra name.
    EXPECT_EQ(outcome, testsupport::ioError(112) + "; filler; hero.chr");
}

// The editor ignores SIGXFSZ; the backup, as large as the file, meets the limit first.
TEST_F(RealFaults, FileSizeLimitFailsWithDiskFullAndLeavesNothing) {
    const testsupport::ScratchDataHome dataHome;
    const CharacterImage changed = edited(image);
    const std::string outcome = testsupport::inChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        // 512 bytes is smaller than a character file, so the first write that grows a file past it
        // fails. With SIGXFSZ ignored, that write returns an error instead of ending the child.
        limit.rlim_cur = 512;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return std::string("skip: cannot lower the file size limit");
        return testsupport::saveOutcome(path, changed);
    });
    if (testsupport::isSkip(outcome))
        GTEST_SKIP() << outcome;
    const std::string backups = dataHome.backupsOf("hero.chr");
    // The failure comes from the backup step. The original bytes, the single name and the empty
    // backups folder show the save stopped before touching anything.
    EXPECT_EQ(outcome, testsupport::noBackup(backups, 112));
    EXPECT_EQ(readFileBytes(path), original);
    EXPECT_EQ(dir.entries(), Names{"hero.chr"});
    EXPECT_EQ(namesIn(backups), Names{});
}

// With n more descriptors free, n = 0, 1, ...: every save either fails with
// "too many open files" (in the backup, which holds its folders open, or
// after it) leaving the file as it was, or succeeds in full. The save holds
// the file's folder and the file throughout.
TEST_F(RealFaults, TooManyOpenFilesFailsCleanlyAtEveryLimit) {
    // With this many spare descriptors the save must succeed. The rounds count from zero spare up
    // to this number.
    constexpr int kEnough = 6;
    const CharacterImage changed = edited(image);
    const std::vector<std::uint8_t> saved = editedBytes(builder);
    const std::string outcome = testsupport::inChild([&] {
        // The sanitizers' type check needs a pipe the first time it meets a
        // type: let it meet the error type while descriptors are still free.
        testsupport::readOutcome(dir.file("missing.chr"));
        // Opening and closing /dev/null finds the lowest free descriptor. For example, if 0 to 5
        // are in use this gives 6, and a limit of 6 leaves no spare descriptor.
        const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        ::close(lowestFree);
        rlimit limit{};
        ::getrlimit(RLIMIT_NOFILE, &limit);
        const rlim_t usual = limit.rlim_cur;
        // Changes only the soft limit and keeps the hard limit read by getrlimit, so raising it
        // back to usual works.
        const auto allow = [&](rlim_t count) {
            limit.rlim_cur = count;
            return ::setrlimit(RLIMIT_NOFILE, &limit) == 0;
        };
        if (!allow(static_cast<rlim_t>(lowestFree)))
            return std::string("skip: cannot lower the open file limit");
        // With no spare descriptor even the read must fail, which the first line of the report
        // checks.
        std::string report = "read: " + testsupport::readOutcome(path);
        for (int spare = 0; spare <= kEnough; ++spare) {
            // The limit is raised before rewriting the file and before reading it back, so only
            // the save itself runs under the lowered limit.
            allow(usual);
            writeFileBytes(path, original);
            allow(static_cast<rlim_t>(lowestFree + spare));
            std::string save = testsupport::saveOutcome(path, changed);
            allow(usual);
            const auto bytes = readFileBytes(path);
            // A save that reports success must leave the edited bytes, and any other outcome must
            // leave the original ones.
            if (bytes != (save == "saved" ? saved : original))
                save += " with the wrong content";
            if (namesIn(dir.path()) != Names{"hero.chr"})
                save += " leaving a new file";
            report += "\n" + std::to_string(spare) + ": " + save;
        }
        return report;
    });
    if (testsupport::isSkip(outcome))
        GTEST_SKIP() << outcome;
    const std::string tooMany = testsupport::ioError(4);
    const std::string tooManyForTheBackup =
        testsupport::noBackup(charfile::backupFolderFor(path), 4);
    std::istringstream lines(outcome);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "read: " + tooMany);
    // Zero spare must fail before the backup, kEnough must save, and each count in between may end
    // in either failure or success.
    for (int spare = 0; std::getline(lines, line); ++spare) {
        const std::string prefix = std::to_string(spare) + ": ";
        if (spare == 0)
            EXPECT_EQ(line, prefix + tooMany);
        else if (spare == kEnough)
            EXPECT_EQ(line, prefix + "saved");
        else
            EXPECT_TRUE(line == prefix + tooMany || line == prefix + tooManyForTheBackup ||
                        line == prefix + "saved")
                << line;
    }
}

// Once the folder is immutable it takes no new name and no rename, so the save can only succeed by
// writing into the existing file.
TEST(RealFaultImmutable, FolderThatTakesNoNewFileIsSavedInPlaceKeepingHardLinks) {
    const testsupport::TempDir dir;
    const fs::path folder = dir.path() / "locked";
    fs::create_directory(folder);
    const CharacterFileBuilder builder;
    const std::string path = builder.writeTo((folder / "hero.chr").string());
    ::chmod(path.c_str(), 0640);
    // A second name outside the folder. It shows the new bytes only if the save wrote into the
    // same inode.
    fs::create_hard_link(path, dir.file("hard link.chr"));
    // Taken after the chmod, so comparing st_mode afterwards shows that 0640 survived the save.
    const auto before = statusOf(path);
    const CharacterImage image = opened(path);

    const testsupport::ImmutableFlag immutable(folder.string());
    if (!immutable.isSet())
        GTEST_SKIP() << "chattr +i refused here: " << immutable.refusal();
    ASSERT_EQ(testsupport::saveOutcome(path, edited(image)), "saved");
    EXPECT_EQ(readFileBytes(path), editedBytes(builder));
    EXPECT_EQ(readFileBytes(dir.file("hard link.chr")), editedBytes(builder));
    const auto after = statusOf(path);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(namesIn(folder), Names{"hero.chr"});
}

// A file with a second name (a hard link) is saved and restored in place, so
// that both names keep showing one file; its backup is taken first.
TEST_F(RealFaults, FileWithSeveralNamesIsSavedAndRestoredInPlaceUnderEveryName) {
    const testsupport::ScratchDataHome dataHome;
    const std::string second = dir.file("slot2.chr");
    fs::create_hard_link(path, second);
    // Recorded so the test can show that both the save and the restore kept this inode, and that
    // the second name still shares it.
    const auto inode = statusOf(path).st_ino;
    ASSERT_EQ(testsupport::saveOutcome(path, edited(image)), "saved");
    EXPECT_EQ(readFileBytes(second), editedBytes(builder));
    EXPECT_EQ(statusOf(path).st_ino, inode);
    EXPECT_EQ(statusOf(path).st_nlink, 2u);
    // The restore must also write in place: the second name shows the original bytes again, the
    // inode is unchanged, and no extra name appears.
    charfile::RestoreCharacter(path);
    EXPECT_EQ(readFileBytes(second), original);
    EXPECT_EQ(statusOf(path).st_ino, inode);
    EXPECT_EQ(dir.entries(), (Names{"hero.chr", "slot2.chr"}));
}

// A folder that lets nothing be renamed or removed (chattr +a): each save
// writes in place and leaves no copy behind that could never go again.
TEST(RealFaultAppendOnly, FolderThatForbidsRemovalCollectsNothing) {
    // Three saves in a row. With chattr +a nothing in the folder can be removed or renamed, so any
    // extra name a save made would still be there at the end.
    const testsupport::ScratchDataHome dataHome;
    const testsupport::TempDir dir;
    const fs::path folder = dir.path() / "kept";
    fs::create_directory(folder);
    const CharacterFileBuilder builder;
    const std::string path = builder.writeTo((folder / "hero.chr").string());
    const testsupport::ImmutableFlag appendOnly(folder.string(),
                                                testsupport::ImmutableFlag::Kind::AppendOnly);
    if (!appendOnly.isSet())
        GTEST_SKIP() << "chattr +a refused here: " << appendOnly.refusal();
    for (std::uint8_t skill : {1, 2, 3}) {
        CharacterImage image = opened(path);
        image.SkillBlock[0] = skill;
        ASSERT_EQ(testsupport::saveOutcome(path, image), "saved");
        // CharacterFileBuilder(builder) makes a copy, so each expected file differs from the
        // default only in this round's skill.
        EXPECT_EQ(readFileBytes(path), CharacterFileBuilder(builder).skill(0, skill).bytes());
    }
    EXPECT_EQ(namesIn(folder), Names{"hero.chr"});
}

TEST_F(RealFaults, ImmutableFileIsAccessDeniedForReadAndSave) {
    // The file itself is immutable. Read and save both give ioError(5), and the bytes and the
    // listing stay as they were.
    const testsupport::ImmutableFlag immutable(path);
    if (!immutable.isSet())
        GTEST_SKIP() << "chattr +i refused here: " << immutable.refusal();
    EXPECT_EQ(testsupport::readOutcome(path), testsupport::ioError(5));
    EXPECT_EQ(testsupport::saveOutcome(path, edited(image)), testsupport::ioError(5));
    EXPECT_EQ(readFileBytes(path), original);
    EXPECT_EQ(dir.entries(), Names{"hero.chr"});
}

}  // namespace
