// backups and restore: the saves' backups of a file listed with their
// differences, and put back so that a second restore undoes the first.
#include <gtest/gtest.h>

#include <regex>

#include "tool_fixture.h"

namespace clitest {
namespace {

using testsupport::CharacterFileBuilder;

// Each test here builds a backup history through the tool itself, then reads it back as text or
// JSON, so the fixture's helpers only chain runs of the tool.
class BackupsTest : public ToolTest {
  protected:
    // Two saves of hero.chr (gold, then level) and one of another hero.chr.
    void saveTwiceAndAnother() {
        // Each successful set leaves a backup of the file as it was before. That gives two backups
        // of hero.chr, and one of other/hero.chr filed under the same name, which is why the
        // listings count three.
        put("hero.chr", hero());
        // An ASSERT here leaves only this helper; the calling test goes on with whatever history
        // was made so far.
        ASSERT_EQ(run({"set", "hero.chr", "Gold=7"}).status, 0);
        ASSERT_EQ(run({"set", "hero.chr", "Level=30"}).status, 0);
        std::filesystem::create_directory(folder.path() / "other");
        put("other/hero.chr", hero().strength(1));
        ASSERT_EQ(run({"set", "other/hero.chr", "Strength=2"}).status, 0);
    }
    std::vector<std::string> namesListed() {
        // Names come out in listing order, newest first. So front() is the other file's backup,
        // saved last, and back() is the original hero.
        const ToolRun listed = run({"backups", "--json", "hero.chr"});
        std::vector<std::string> names;
        // This pulls each "name" value out of the JSON without parsing it, relying on names
        // holding no double quote.
        const std::regex name(R"re("name":"([^"]+)")re");
        for (auto it = std::sregex_iterator(listed.out.begin(), listed.out.end(), name);
             it != std::sregex_iterator(); ++it)
            names.push_back((*it)[1]);
        return names;
    }
};

TEST_F(BackupsTest, ListsTheBackupsNewestFirstWithTheFieldsThatDifferAndMarksOthers) {
    saveTwiceAndAnother();
    const ToolRun text = run({"backups", "hero.chr"});
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.err, "");
    // A row is the backup's name (six or more digits, a dash, then a UTC stamp), its local time,
    // its size of 681 bytes and its count of differing fields. The file now has Gold 7 and Level
    // 30, so the other hero differs in 3 fields (adding Strength), the backup before Level=30 in 1
    // and the untouched original in 2.
    const std::string stamp = R"(\d{6,}-\d{8}T\d{6}Z\s+\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\s+681\s+)";
    EXPECT_TRUE(std::regex_match(
        text.out, std::regex("Backups of hero.chr in " + dataHome.backupsOf("hero.chr") +
                             ", newest first:\n"
                             "name +taken \\(local time\\) +bytes +fields differing from the "
                             "file\n" +
                             stamp + "3\\s+\\(another file of this name\\)\n" + stamp + "1\n" +
                             stamp + "2\n")))
        << text.out;
    const ToolRun json = run({"backups", "--json", "hero.chr"});
    // The last JSON entry is the oldest backup: 2 differences, from this file.
    EXPECT_TRUE(std::regex_search(
        json.out, std::regex(R"("size":681,"differences":2,"origin":"this file"\}\]\}\n$)")))
        << json.out;
    EXPECT_EQ(namesListed().size(), 3u);
    put("lone.chr", hero());
    EXPECT_EQ(run({"backups", "lone.chr"}).out,
              "No backups of lone.chr in " + dataHome.backupsOf("lone.chr") + ".\n");
}

TEST_F(BackupsTest, RestorePutsBackTheNewestOwnBackupAndASecondRestoreUndoesIt) {
    saveTwiceAndAnother();
    const auto gold7 = [](CharacterFileBuilder& b) { b.gold(7); };
    // With no name given, the newest backup is the other file's, so it is passed over for the
    // newest one taken from hero.chr: Gold 7 with the old level.
    ToolRun restored = run({"restore", "hero.chr"});
    EXPECT_TRUE(std::regex_match(
        restored.out, std::regex(R"(Restored the backup \S+ of [-0-9: ]+ into hero.chr\.\n)")))
        << restored.out;
    EXPECT_EQ(restored.status, 0);
    EXPECT_EQ(bytesOf("hero.chr"), [&] {
        CharacterFileBuilder b = hero();
        gold7(b);
        return b.bytes();
    }());
    // The first restore backed up the file it overwrote, so that backup is now the newest own one,
    // and this brings Level 30 back.
    restored = run({"restore", "hero.chr"});
    EXPECT_EQ(restored.status, 0);
    EXPECT_EQ(bytesOf("hero.chr"), hero().gold(7).levelWord(30).levelByte(30).bytes());

    // The oldest by name gives the hero as it was; a file gone is made anew.
    std::filesystem::remove(folder.file("hero.chr"));
    const std::vector<std::string> names = namesListed();
    ASSERT_FALSE(names.empty());
    // The oldest backup holds the hero before any set; restoring it also recreates the deleted
    // file.
    restored = run({"restore", "hero.chr", names.back()});
    EXPECT_EQ(restored.err, "");
    EXPECT_EQ(bytesOf("hero.chr"), hero().bytes());
}

TEST_F(BackupsTest, RestoreRefusesWhenNoBackupFitsAndChangesNothing) {
    saveTwiceAndAnother();
    put("lone.chr", hero());
    ToolRun result = run({"restore", "lone.chr"});
    EXPECT_EQ(result.err,
              "duskmarrow-character: lone.chr: No backup was taken from \"lone.chr\".\n");
    EXPECT_EQ(result.status, 1);
    // A name that is well formed but absent is refused, quoting the backups folder.
    result = run({"restore", "hero.chr", "20200101T000000Z"});
    EXPECT_EQ(result.err,
              "duskmarrow-character: hero.chr: There is no backup named "
              "\"20200101T000000Z\" in \"" +
                  dataHome.backupsOf("hero.chr") + "\".\n");
    EXPECT_EQ(result.status, 1);
    // Restoring another file's backup is refused, naming the path it came from.
    result = run({"restore", "hero.chr", namesListed().front()});  // the other file's
    EXPECT_NE(result.err.find("was taken from \"" + (folder.path() / "other/hero.chr").string()),
              std::string::npos)
        << result.err;
    EXPECT_EQ(result.status, 1);
    // All three refusals left the file as the two sets made it.
    EXPECT_EQ(bytesOf("hero.chr"), hero().gold(7).levelWord(30).levelByte(30).bytes());
}

}  // namespace
}  // namespace clitest
