// What a save keeps besides the bytes, with real users, ACLs, extended
// attributes and mounts: the new file gets exactly the original's owner,
// group, attributes and mode, or the save writes in place. Only regular files
// are opened or saved. Tests run as root, so the other users' saves run in a
// child under their uid.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>

#include "character_file_builder.h"
#include "charfile/character_file.h"
#include "child_process.h"
#include "fault_injector.h"
#include "outcome.h"
#include "scratch_data_home.h"
#include "temp_dir.h"

namespace fs = std::filesystem;
using charfile::CharacterImage;
using fileio::Call;
using testsupport::CharacterFileBuilder;
using testsupport::namesIn;
using testsupport::readFileBytes;
using testsupport::statusOf;
using Names = std::vector<std::string>;

namespace {

constexpr uid_t kPlayer = 1234;  // the one who saves
constexpr uid_t kOther = 1235;   // another user
constexpr gid_t kShared = 1234;  // the player's group

using Attributes = std::map<std::string, std::string>;

Attributes attributesOf(const std::string& path) {
    Attributes attributes;
    std::vector<char> names(65536);
    const ssize_t size = ::listxattr(path.c_str(), names.data(), names.size());
    for (ssize_t at = 0; at < size; at += static_cast<ssize_t>(std::strlen(&names[at])) + 1) {
        std::vector<char> value(65536);
        const ssize_t got = ::getxattr(path.c_str(), &names[at], value.data(), value.size());
        attributes[&names[at]] = got < 0 ? "<unreadable>" : std::string(value.data(), got);
    }
    return attributes;
}

bool run(const std::string& command) {
    return std::system((command + " 2>/dev/null").c_str()) == 0;
}

// For the rest of the child: `uid` in group `gid` and no other.
std::string becomeUser(uid_t uid, gid_t gid) {
    if (::setgroups(0, nullptr) != 0 || ::setresgid(gid, gid, gid) != 0 ||
        ::setresuid(uid, uid, uid) != 0)
        return std::string("skip: cannot become another user: ") + std::strerror(errno);
    return {};
}

class SaveAccess : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        fs::create_directory(folder);
        builder.writeTo(path);
        ASSERT_EQ(testsupport::readOutcome(path, &image), "read");
        edited = image;
        edited.SkillBlock[0] = 99;
        // The other user's backups need a data folder of their own.
        fs::create_directory(dataHome);
        ASSERT_EQ(::chown(dataHome.c_str(), kPlayer, kShared), 0);
    }

    // The save of `edited` as the player, in a child; its outcome.
    std::string saveAsPlayer() {
        return testsupport::inChild([&] {
            ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
            if (auto refusal = becomeUser(kPlayer, kShared); !refusal.empty())
                return refusal;
            return testsupport::saveOutcome(path, edited);
        });
    }

    // The same while this process holds the file open, as a running game does.
    std::string saveAsPlayerWhileOpen() {
        const int held = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_NE(held, -1);
        std::string outcome = saveAsPlayer();
        ::close(held);
        return outcome;
    }

    std::vector<std::uint8_t> editedBytes() const {
        return CharacterFileBuilder(builder).skill(0, 99).bytes();
    }

    const testsupport::ScratchDataHome scratch;
    const testsupport::TempDir dir;
    const std::string folder = dir.file("saves");
    const std::string path = folder + "/hero.chr";
    const std::string dataHome = dir.file("player-data");
    const CharacterFileBuilder builder;
    CharacterImage image;
    CharacterImage edited;
};

TEST_F(SaveAccess, ReplaceGivesExactlyTheOriginalsAclsAttributesOwnerAndMode) {
    if (!run("setfacl -d -m u:" + std::to_string(kOther) + ":r '" + folder + "'") ||
        !run("setfacl -m u:" + std::to_string(kPlayer) + ":rw,g::r '" + path + "'"))
        GTEST_SKIP() << "setfacl is missing or the file system takes no ACLs";
    ASSERT_EQ(::setxattr(path.c_str(), "user.note", "kept", 4, 0), 0);
    ASSERT_EQ(::setxattr(path.c_str(), "trusted.mark", "root's", 6, 0), 0);
    ASSERT_EQ(::chown(path.c_str(), kOther, kShared), 0);
    const auto before = statusOf(path);
    const Attributes attributes = attributesOf(path);
    ASSERT_EQ(attributes.count("system.posix_acl_access"), 1u);

    ASSERT_EQ(testsupport::saveOutcome(path, edited), "saved");
    const auto after = statusOf(path);
    EXPECT_NE(after.st_ino, before.st_ino);     // replaced, not written in place
    EXPECT_EQ(attributesOf(path), attributes);  // and not the folder's default ACL
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, kOther);
    EXPECT_EQ(after.st_gid, kShared);
    EXPECT_EQ(readFileBytes(path), editedBytes());
    EXPECT_EQ(namesIn(folder), Names{"hero.chr"});
}

// The replace would make the saver the owner: written in place instead.
TEST_F(SaveAccess, GroupMemberSavingAnotherUsersFileInAStickyFolderKeepsItsOwner) {
    ASSERT_EQ(::chmod(folder.c_str(), 01777), 0);
    ASSERT_EQ(::chown(path.c_str(), kOther, kShared), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
    const auto before = statusOf(path);
    const std::string outcome = saveAsPlayer();
    if (testsupport::isSkip(outcome))
        GTEST_SKIP() << outcome;
    EXPECT_EQ(outcome, "saved");
    const auto after = statusOf(path);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, kOther);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(readFileBytes(path), editedBytes());
    EXPECT_EQ(namesIn(folder), Names{"hero.chr"});
}

TEST_F(SaveAccess, UserNamedInAnAclSavesInPlaceKeepingTheAclAndOwner) {
    const std::string player = std::to_string(kPlayer);
    if (!run("setfacl -m u:" + player + ":rwx '" + folder + "'") ||
        !run("setfacl -m u:" + player + ":rw '" + path + "'"))
        GTEST_SKIP() << "setfacl is missing or the file system takes no ACLs";
    const auto before = statusOf(path);
    const Attributes attributes = attributesOf(path);
    const std::string outcome = saveAsPlayer();
    if (testsupport::isSkip(outcome))
        GTEST_SKIP() << outcome;
    EXPECT_EQ(outcome, "saved");
    EXPECT_EQ(statusOf(path).st_ino, before.st_ino);
    EXPECT_EQ(statusOf(path).st_uid, 0u);
    EXPECT_EQ(attributesOf(path), attributes);
    EXPECT_EQ(readFileBytes(path), editedBytes());
    EXPECT_EQ(namesIn(folder), Names{"hero.chr"});
}

// security.* other than a capability needs a privilege to set.
TEST_F(SaveAccess, AttributeTheSaverCannotGiveMakesTheSaveInPlace) {
    ASSERT_EQ(::chown(folder.c_str(), kPlayer, kShared), 0);
    ASSERT_EQ(::chown(path.c_str(), kPlayer, kShared), 0);
    if (::setxattr(path.c_str(), "security.duskmarrow", "label", 5, 0) != 0)
        GTEST_SKIP() << "no security attributes here: " << std::strerror(errno);
    const auto before = statusOf(path);
    const std::string outcome = saveAsPlayer();
    if (testsupport::isSkip(outcome))
        GTEST_SKIP() << outcome;
    EXPECT_EQ(outcome, "saved");
    EXPECT_EQ(statusOf(path).st_ino, before.st_ino);
    EXPECT_EQ(attributesOf(path).at("security.duskmarrow"), "label");
    EXPECT_EQ(readFileBytes(path), editedBytes());
    EXPECT_EQ(namesIn(folder), Names{"hero.chr"});
}

// In a private mount namespace: a file mounted over the save (the rename is
// refused with EBUSY), and a read-only folder whose file is a writable mount
// (the new file is refused with EROFS). Both are written in place.
TEST_F(SaveAccess, MountedFilesAreWrittenInPlace) {
    const std::string source = dir.file("elsewhere.chr");
    builder.writeTo(source);
    for (const bool readOnlyFolder : {false, true}) {
        SCOPED_TRACE(readOnlyFolder ? "read-only folder" : "file mounted over the save");
        builder.writeTo(source);
        const std::string outcome = testsupport::inChild([&]() -> std::string {
            if (::unshare(CLONE_NEWNS) != 0 ||
                ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
                return std::string("skip: no private mount namespace: ") + std::strerror(errno);
            if (readOnlyFolder &&
                (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
                 ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                         nullptr) != 0))
                return std::string("skip: cannot mount a folder read-only: ") +
                       std::strerror(errno);
            if (::mount(source.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0)
                return std::string("skip: cannot mount a file: ") + std::strerror(errno);
            std::string result = testsupport::saveOutcome(path, edited);
            for (const std::string& name : namesIn(folder)) result += "; " + name;
            return result;
        });
        if (testsupport::isSkip(outcome))
            GTEST_SKIP() << outcome;
        EXPECT_EQ(outcome, "saved; hero.chr");
        EXPECT_EQ(readFileBytes(source), editedBytes());
        EXPECT_EQ(readFileBytes(path), builder.bytes());  // under the mount, untouched
    }
}

struct StepFault {
    Call call;
    int error;
};

// Every step that gives the new file the original's access, failing as a file
// system that does not support it or a user who may not do it: in place.
std::vector<StepFault> refusalsOfAccess() {
    std::vector<StepFault> refusals = {{Call::Rename, EPERM},
                                       {Call::Rename, EACCES},
                                       {Call::Rename, EBUSY},
                                       {Call::Rename, EXDEV},
                                       {Call::ListAttributes, EPERM}};
    for (Call call : {Call::Chown, Call::SetAttribute, Call::Chmod})
        for (int error : {ENOSYS, ENOTSUP, EOPNOTSUPP, EPERM, EACCES, EINVAL})
            refusals.push_back({call, error});
    return refusals;
}

TEST_F(SaveAccess, RefusedRenameOrAccessThatCannotBeGivenWritesInPlace) {
    // Another owner and mode than a new file gets, so that no step is done already.
    ASSERT_EQ(::chown(path.c_str(), kOther, kShared), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    const auto inode = statusOf(path).st_ino;
    ASSERT_EQ(::setxattr(path.c_str(), "user.note", "kept", 4, 0), 0);
    ASSERT_EQ(testsupport::readOutcome(path, &image), "read");
    for (const auto& [call, error] : refusalsOfAccess()) {
        SCOPED_TRACE(std::to_string(static_cast<int>(call)) + " " + std::strerror(error));
        image.SkillBlock[1] = static_cast<std::uint8_t>(image.SkillBlock[1] + 1);
        testsupport::FaultInjector faults;
        faults.always(call, testsupport::failWith(error));
        image = charfile::SaveCharacter(path, image);
        EXPECT_EQ(statusOf(path).st_ino, inode);
        EXPECT_EQ(attributesOf(path), (Attributes{{"user.note", "kept"}}));
        EXPECT_EQ(namesIn(folder), Names{"hero.chr"});
    }
}

// A full disk or a failing device is no lack of support: the save fails and
// the file stays as it was.
TEST_F(SaveAccess, AccessStepFailingOnTheDeviceFailsTheSaveUntouched) {
    ASSERT_EQ(::setxattr(path.c_str(), "user.note", "kept", 4, 0), 0);
    ASSERT_EQ(testsupport::readOutcome(path, &image), "read");
    const auto inode = statusOf(path).st_ino;
    for (Call call : {Call::Chown, Call::ListAttributes, Call::SetAttribute, Call::Chmod}) {
        for (const auto& [error, code] : {std::pair{ENOSPC, 112}, {EDQUOT, 112}, {EIO, 31}}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(call)) + " " + std::strerror(error));
            testsupport::FaultInjector faults;
            faults.always(call, testsupport::failWith(error));
            EXPECT_EQ(testsupport::saveOutcome(path, edited), testsupport::ioError(code));
            EXPECT_EQ(readFileBytes(path), builder.bytes());
            EXPECT_EQ(statusOf(path).st_ino, inode);
            EXPECT_EQ(namesIn(folder), Names{"hero.chr"});
        }
    }
}

// A file system without owners or modes (FAT) gives the new file the same ones
// as every other: the unsupported step is done already, and the file is
// replaced as a whole. A name the folder cannot store (EILSEQ) writes in place.
TEST_F(SaveAccess, UnsupportedStepTheNewFileAlreadySatisfiesStillReplaces) {
    ASSERT_EQ(::chmod(path.c_str(), 0600), 0);  // what a new file gets
    for (Call call : {Call::Chown, Call::Chmod}) {
        SCOPED_TRACE(static_cast<int>(call));
        const auto inode = statusOf(path).st_ino;
        testsupport::FaultInjector faults;
        faults.always(call, testsupport::failWith(ENOSYS));
        EXPECT_EQ(testsupport::saveOutcome(path, edited), "saved");
        EXPECT_NE(statusOf(path).st_ino, inode);
        EXPECT_EQ(statusOf(path).st_mode & 07777, 0600u);
        builder.writeTo(path);
    }
    std::size_t newFiles = 0;
    {
        testsupport::FaultInjector recorder;
        EXPECT_EQ(testsupport::saveOutcome(path, edited), "saved");
        newFiles = recorder.count(Call::CreateTemp);
    }
    builder.writeTo(path);
    const auto inode = statusOf(path).st_ino;
    testsupport::FaultInjector faults;  // the replace's new file is the last one made
    faults.fail(Call::CreateTemp, newFiles - 1, testsupport::failWith(EILSEQ));
    EXPECT_EQ(testsupport::saveOutcome(path, edited), "saved");
    EXPECT_EQ(statusOf(path).st_ino, inode);
    EXPECT_EQ(readFileBytes(path), editedBytes());
}

// The lease needs the file's owner (or CAP_LEASE): another user's save cannot
// see a program that holds the file open, and goes ahead, as README says.
TEST_F(SaveAccess, SaverWhoDoesNotOwnTheFileGetsNoLeaseAndSavesBesideAnOpen) {
    ASSERT_EQ(::chown(path.c_str(), kOther, kShared), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0660), 0);
    const std::string outcome = saveAsPlayerWhileOpen();
    if (testsupport::isSkip(outcome))
        GTEST_SKIP() << outcome;
    EXPECT_EQ(outcome, "saved");
    EXPECT_EQ(readFileBytes(path), editedBytes());
    EXPECT_EQ(statusOf(path).st_uid, kOther);
}

// A folder the saver may write but not read cannot be locked: the file itself
// is, and no lease is taken, so an open elsewhere goes unseen.
TEST_F(SaveAccess, FolderThatCannotBeReadLocksTheFileItselfAndTakesNoLease) {
    ASSERT_EQ(::chmod(folder.c_str(), 0733), 0);
    ASSERT_EQ(::chown(path.c_str(), kPlayer, kShared), 0);
    const std::string outcome = saveAsPlayerWhileOpen();
    if (testsupport::isSkip(outcome))
        GTEST_SKIP() << outcome;
    EXPECT_EQ(outcome, "saved");
    EXPECT_EQ(readFileBytes(path), editedBytes());
    EXPECT_EQ(namesIn(folder), Names{"hero.chr"});
}

// Until its rename the new file has no name a crash could leave behind; where
// the system cannot make or name it unnamed, a hidden file does the job.
TEST_F(SaveAccess, NewFileIsUnnamedUntilJustBeforeTheRename) {
    Names whileWriting;
    {
        testsupport::FaultInjector watching;
        watching.watch([&](Call call) {
            if (call == Call::Sync && whileWriting.empty())
                whileWriting = namesIn(folder);
        });
        image = charfile::SaveCharacter(path, edited);
    }
    EXPECT_EQ(whileWriting, Names{"hero.chr"});

    // No O_TMPFILE; no way to name an unnamed file (neither by its descriptor nor /proc).
    const std::vector<std::vector<std::tuple<Call, std::size_t, int>>> refusals = {
        {{Call::CreateTemp, 1, EOPNOTSUPP}},
        {{Call::Link, 1, ENOENT}, {Call::Link, 2, ENOENT}},
    };
    for (const auto& refusal : refusals) {
        image.SkillBlock[2] = static_cast<std::uint8_t>(image.SkillBlock[2] + 1);
        testsupport::FaultInjector faults;
        for (const auto& [call, occurrence, error] : refusal)
            faults.fail(call, occurrence, testsupport::failWith(error));
        image = charfile::SaveCharacter(path, image);
        EXPECT_EQ(testsupport::readOutcome(path), "read");
        EXPECT_EQ(readFileBytes(path)[0], builder.bytes()[0]);
        EXPECT_EQ(namesIn(folder), Names{"hero.chr"});
    }
}

TEST_F(SaveAccess, PipesAndDevicesAreRefusedAtOnceAndNeverReplaced) {
    const std::string pipe = folder + "/pipe.chr";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string outcome = testsupport::inChild([&] {
        ::alarm(10);  // a read that waits would hang the run
        return testsupport::readOutcome(pipe) + "; " + testsupport::readOutcome("/dev/null") +
               "; " + testsupport::saveOutcome("/dev/null", edited);
    });
    const std::string denied = testsupport::ioError(5);
    EXPECT_EQ(outcome, denied + "; " + denied + "; " + denied);

    // The path became a pipe since the open.
    fs::remove(path);
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    const std::string save = testsupport::inChild([&] {
        ::alarm(10);
        return testsupport::saveOutcome(path, edited);
    });
    EXPECT_EQ(save, denied);
    EXPECT_TRUE(fs::is_fifo(path));
    EXPECT_EQ(namesIn(folder), (Names{"hero.chr", "pipe.chr"}));
}

}  // namespace
