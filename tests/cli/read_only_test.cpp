// The reading commands on a file the user may read but not write (another
// user's), and without a trace of a write for those who watch the file.
#include <gtest/gtest.h>

#include <grp.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "tool_fixture.h"

namespace clitest {
namespace {

constexpr uid_t kNobody = 65534;

class ReadOnlyTest : public ToolTest {
  protected:
    void SetUp() override {
        ASSERT_EQ(::chmod(folder.path().c_str(), 0755), 0);
        put("hero.chr", hero());
        put("other.chr", hero().gold(1));
        // Root may write any file: the tool runs as another user then; anyone
        // else cannot write a file of mode 0444.
        asRoot = ::geteuid() == 0;
        for (const char* name : {"hero.chr", "other.chr"})
            ASSERT_EQ(::chmod(folder.file(name).c_str(), asRoot ? 0644 : 0444), 0);
    }
    void TearDown() override { ::chmod(folder.file("hero.chr").c_str(), 0644); }

    ToolRun runAsReader(std::vector<std::string> arguments) {
        ToolStart start;
        start.arguments = std::move(arguments);
        start.folder = folder.path().string();
        // A data folder the other user can look into, holding no backups.
        const std::string data = folder.file("data");
        const bool becomeNobody = asRoot;
        // The build folder may be closed to other users (a clone in /root):
        // the other user runs a copy of the tool from the test's own folder.
        if (becomeNobody) {
            namespace fs = std::filesystem;
            const fs::path copy = folder.file("duskmarrow-character");
            if (!fs::exists(copy)) {
                fs::copy_file(TOOL_EXECUTABLE, copy);
                fs::permissions(copy, fs::perms(0755), fs::perm_options::replace);
            }
            start.program = copy.string();
        }
        start.inChild = [data, becomeNobody] {
            ::setenv("XDG_DATA_HOME", data.c_str(), 1);
            if (becomeNobody &&
                (::setgroups(0, nullptr) != 0 || ::setresgid(kNobody, kNobody, kNobody) != 0 ||
                 ::setresuid(kNobody, kNobody, kNobody) != 0))
                ::_exit(125);
        };
        return runTool(start);
    }

    bool asRoot = false;
};

TEST_F(ReadOnlyTest, TheReadingCommandsReadAFileTheUserMayNotWrite) {
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string outStart;
    };
    const std::vector<Case> cases = {
        {{"show", "hero.chr"}, 0, "File:       hero.chr\n"},
        {{"export", "hero.chr"}, 0, "{\n  \"format\": \"duskmarrow-character/1\",\n"},
        {{"diff", "hero.chr", "other.chr"}, 1, "Gold: 500 -> 1\n"},
        {{"backups", "hero.chr"}, 0, "No backups of hero.chr in "},
        {{"set", "--dry-run", "hero.chr", "Level=50"}, 0, "Dry run: nothing is written.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const ToolRun result = runAsReader(c.arguments);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.out.substr(0, c.outStart.size()), c.outStart);
    }
    // A change needs the write access, and says so.
    const ToolRun result = runAsReader({"set", "hero.chr", "Level=50"});
    EXPECT_EQ(result.err,
              "duskmarrow-character: hero.chr: Dateizugriff verweigert. It may be read but not "
              "written, and this command writes it.\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(bytesOf("hero.chr"), hero().bytes());
}

TEST_F(ReadOnlyTest, ReadingLeavesNoWriteForFileWatchers) {
    ::chmod(folder.file("hero.chr").c_str(), 0644);
    const int watcher = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watcher, 0);
    ASSERT_GE(::inotify_add_watch(watcher, folder.file("hero.chr").c_str(),
                                  IN_CLOSE_WRITE | IN_CLOSE_NOWRITE | IN_MODIFY),
              0);
    // inotify merges an event with the same one still unread: each run is read alone.
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"show", "hero.chr"},
                                                      {"export", "hero.chr"},
                                                      {"diff", "hero.chr", "other.chr"},
                                                      {"backups", "hero.chr"},
                                                      {"set", "-n", "hero.chr", "Level=50"}}) {
        SCOPED_TRACE(arguments.front());
        EXPECT_EQ(run(arguments).err, "");
        bool readClosed = false;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(watcher, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                EXPECT_EQ(event->mask & (IN_CLOSE_WRITE | IN_MODIFY), 0u);
                readClosed = readClosed || (event->mask & IN_CLOSE_NOWRITE) != 0;
                at += sizeof(inotify_event) + event->len;
            }
        }
        EXPECT_TRUE(readClosed);
    }
    ::close(watcher);
}

}  // namespace
}  // namespace clitest
