// The "Backups" dialog's behaviour as tables of a user's steps, run by every
// front end's test program through its own driver.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <sstream>

#include "backups_driver.h"
#include "character_file_builder.h"
#include "charfile/backup.h"
#include "charfile/restore.h"
#include "game_holds_file.h"
#include "temp_dir.h"

namespace tables {
namespace {

using testsupport::CharacterFileBuilder;
using Rows = std::vector<std::vector<std::string>>;
using Texts = std::vector<std::string>;

// A character before its first save: Level 11, Strength 30, Gold 20, three skills 1, 2, 3.
CharacterFileBuilder firstState() {
    // Builds a new builder on each call, so the file-changed refusal case can chain levelWord(13)
    // onto its own result while every other use still starts from Level 11, Strength 30, Gold 20
    // and skills 1, 2, 3.
    return CharacterFileBuilder()
        .levelWord(11)
        .levelByte(11)
        .strength(30)
        .gold(20)
        .skill(0, 1)
        .skill(1, 2)
        .skill(2, 3);
}

// Its three saves, newest first: what restoring each puts back against the file now.
const Rows kThreeSaves = {
    {"3 skills", ""},
    {"Gold 5000 \u2192 20, 3 skills", ""},
    {"Level 12 \u2192 11, Gold 5000 \u2192 20, 3 skills", ""},
};

// The expected restore question, where `time` is the row's first column exactly as the dialog
// shows it; `unsaved` adds a second paragraph after a blank line, for a window that holds changes
// not saved yet.
std::string question(const std::string& time, bool unsaved) {
    return "Put back the character as it was saved at " + time +
           "? The character as it is now is kept as a backup, so this can be undone." +
           (unsaved ? "\n\nThe changes not saved yet are lost." : "");
}

// gtest makes a new fixture for each test, so each test gets its own temporary folder and its own
// driver from the front end's makeBackupsDriver().
class BackupsTable : public ::testing::Test {
  public:
    FormDriver& window() { return driver->window(); }

    // Writes the builder's bytes into the temporary folder and opens them through "Open..."; the
    // dialog's answer has to be queued before the click on Button1, which is what asks for it.
    // Returns the written path.
    std::string open(const CharacterFileBuilder& builder, const std::string& name) {
        const std::string path = builder.writeTo(dir.file(name));
        window().answerFileDialog(path);
        window().click(Control::Button1);
        return path;
    }

    // The row is clicked first so that the field takes that row; attribute rows pair with
    // SpinEdit1 and Button3, skill rows with SpinEdit2 and Button4. The value is only set in the
    // window, not saved.
    void setRow(List list, int row, const std::string& keys) {
        window().clickRow(list, row);
        const bool attributes = list == List::ListView1;
        window().type(attributes ? Control::SpinEdit1 : Control::SpinEdit2, keys);
        window().click(attributes ? Control::Button3 : Control::Button4);
    }

    // Opens the first state as `name` and saves it three times through the
    // window: Level 12, then Gold 5000, then three skills 4, 5, 6.
    std::string threeSaves(const std::string& name = "hero.chr") {
        // Each Update1 click below is one save, and kThreeSaves expects three backups from them:
        // the first state, Level 12 alone, and Level 12 with Gold 5000.
        const std::string path = open(firstState(), name);
        setRow(List::ListView1, 0, "12");
        window().click(Control::Update1);
        // Row 9 is the Gold row; it is set on top of the Level 12 already saved, so this save's
        // backup holds Level 12 with the old Gold 20.
        setRow(List::ListView1, 9, "5000");
        window().click(Control::Update1);
        // Skill rows 0, 1 and 2 get 4, 5 and 6, all before the single third save.
        for (int skill = 0; skill < 3; ++skill)
            setRow(List::ListView2, skill, std::to_string(skill + 4));
        window().click(Control::Update1);
        // An error box during the saves fails the calling test here rather than showing up later
        // as a wrong list; the call also empties the window's error queue.
        EXPECT_EQ(errorTexts(), Texts{});
        return path;
    }

    // The rows' change and mark columns.
    Rows changes() {
        // Drops the first column, the save time, which differs on every run; at() throws if a row
        // has fewer than three columns.
        Rows shown;
        for (const auto& row : driver->rows()) shown.push_back({row.at(1), row.at(2)});
        return shown;
    }

    Texts errorTexts() {
        Texts texts;
        for (const auto& error : window().takeErrors()) texts.push_back(error.text);
        return texts;
    }

    // The caption every box of the window has: the error box's.
    std::string boxCaption() {
        // A file that does not exist makes the window show its error box, whose caption is
        // returned, or "" if no error came. This takes every error pending, so it belongs before
        // any check that reads errors.
        window().answerFileDialog(dir.file("no such file.chr"));
        window().click(Control::Button1);
        const auto errors = window().takeErrors();
        return errors.empty() ? std::string() : errors.front().caption;
    }

    // The oldest of the file's own backups (files of the same name in other
    // tests' folders share its backups folder).
    std::string oldestBackup(const std::string& path) {
        // Skips backups whose origin is not ThisFile and keeps the last one that is, which is the
        // oldest only while ListBackups lists newest first; "" when the file has no backup of its
        // own.
        std::string oldest;
        for (const auto& backup : charfile::ListBackups(path)) {
            if (backup.origin == charfile::BackupOrigin::ThisFile)
                oldest = backup.name;
        }
        return oldest;
    }

    // Declared before `driver`, so the folder is created before the driver and removed only after
    // the driver is destroyed.
    testsupport::TempDir dir;
    std::unique_ptr<BackupsDriver> driver = makeBackupsDriver();
};

// Reads a time in the form year-month-day hours:minutes:seconds as local time; text that does not
// parse fully, or has anything after it, gives -1, which then fails the lower-bound check in the
// listing test.
std::time_t localTimeOf(const std::string& text) {
    std::tm parts{};
    std::istringstream in(text);
    in >> std::get_time(&parts, "%Y-%m-%d %H:%M:%S");
    if (in.fail() || !in.eof())
        return -1;
    // -1 lets mktime work out whether daylight saving applied at that time, instead of taking the
    // zero the braces left.
    parts.tm_isdst = -1;
    return std::mktime(&parts);
}

TEST_F(BackupsTable, TheHistoryOfThreeSavesIsListedNewestFirstWithWhatEachRestoreChanges) {
    // Before any open both items are disabled, and choosing them must do nothing: no dialog and no
    // notice.
    for (const MenuItem item : {MenuItem::Backups, MenuItem::ShowBackupsFolder}) {
        EXPECT_FALSE(driver->enabled(item));
        driver->choose(item);
    }
    EXPECT_FALSE(driver->dialogOpen());
    EXPECT_TRUE(driver->takeNotices().empty());

    // `start` and `end` bracket the three saves; the rows show whole seconds, hence the one second
    // allowed on each side below.
    const std::time_t start = std::time(nullptr);
    threeSaves();
    const std::time_t end = std::time(nullptr);
    EXPECT_TRUE(driver->enabled(MenuItem::Backups));
    EXPECT_TRUE(driver->enabled(MenuItem::ShowBackupsFolder));

    driver->choose(MenuItem::Backups);
    ASSERT_TRUE(driver->dialogOpen());
    EXPECT_EQ(driver->dialogCaption(), "Backups of hero.chr");
    EXPECT_EQ(driver->emptyText(), "");
    EXPECT_EQ(changes(), kThreeSaves);
    // Each row's time must lie between start - 1 and the time of the row above it, so the times
    // never rise down the list. With start 1000 and end 1002, the top row may show 999 to 1003,
    // and a row under one showing 1001 may show 999 to 1001.
    std::time_t newer = end + 1;
    for (const auto& row : driver->rows()) {
        const std::time_t saved = localTimeOf(row.at(0));
        EXPECT_GE(saved, start - 1) << row.at(0);
        EXPECT_LE(saved, newer) << row.at(0);
        newer = saved;
    }
    // The dialog opens with no row selected, so Restore starts disabled; selecting any of the
    // three rows then enables it.
    EXPECT_FALSE(driver->enabled(DialogButton::Restore));
    for (int row = 0; row < 3; ++row) {
        driver->selectRow(row);
        EXPECT_TRUE(driver->enabled(DialogButton::Restore)) << row;
    }
    driver->click(DialogButton::Close);
    EXPECT_FALSE(driver->dialogOpen());
    EXPECT_EQ(errorTexts(), Texts{});
    // Browsing, selecting and closing must not have asked a question.
    EXPECT_TRUE(driver->takeQuestions().empty());
}

// One case of the restore question: whether the window holds an unsaved edit, and the answer
// given.
struct AnswerCase {
    bool unsaved;  // Strength set to 77 and not saved
    bool yes;
};

TEST_F(BackupsTable, RestoreAsksFirstAndPutsBackTheBackupsBytesOnlyForYes) {
    // Read before any file is open; the question box must carry the same caption as the error box.
    const std::string caption = boxCaption();
    const std::vector<AnswerCase> cases = {
        {false, false}, {true, false}, {false, true}, {true, true}};
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "unsaved " << c.unsaved << " yes " << c.yes);
        // A new file name per case keeps each case's backups apart from those of the earlier
        // cases.
        const std::string path = threeSaves("hero" + std::to_string(++n) + ".chr");
        // Row 2 is Strength; 77 is set but not saved, so the window holds a change the question
        // must warn about.
        if (c.unsaved)
            setRow(List::ListView1, 2, "77");
        const auto saved = testsupport::readFileBytes(path);
        driver->choose(MenuItem::Backups);
        // Row 2 is the bottom row, the backup of the first state; its shown time is the one the
        // question must name.
        driver->selectRow(2);
        const std::string time = driver->rows().at(2).at(0);
        // The answer is queued before the click that raises the question.
        driver->answerQuestion(c.yes);
        driver->click(DialogButton::Restore);
        const auto asked = driver->takeQuestions();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].caption, caption);
        EXPECT_EQ(asked[0].text, question(time, c.unsaved));
        EXPECT_EQ(errorTexts(), Texts{});
        // A "No" must leave the dialog open, the file's bytes as they were, and the window's
        // Strength and Update1 as they were before the question.
        if (!c.yes) {
            EXPECT_TRUE(driver->dialogOpen());
            EXPECT_EQ(testsupport::readFileBytes(path), saved);
            EXPECT_EQ(window().value(List::ListView1, 2), c.unsaved ? "77" : "30");
            EXPECT_EQ(window().enabled(Control::Update1), c.unsaved);
            driver->click(DialogButton::Close);
            continue;
        }
        // The window shows the restored character, and nothing is left to save.
        EXPECT_FALSE(driver->dialogOpen());
        // A "Yes" puts back the first state's bytes exactly, drops any unsaved 77 and leaves
        // Update1 disabled.
        EXPECT_EQ(testsupport::readFileBytes(path), firstState().bytes());
        EXPECT_EQ(window().value(List::ListView1, 0), "11");
        EXPECT_EQ(window().value(List::ListView1, 2), "30");
        EXPECT_EQ(window().value(List::ListView1, 9), "20");
        EXPECT_EQ(window().value(List::ListView2, 0), "1");
        EXPECT_FALSE(window().enabled(Control::Update1));
        // The state it replaced is the newest backup now; the restored one is the file.
        driver->choose(MenuItem::Backups);
        // Four rows now: at the top the state the restore replaced, then the older backups newest
        // first, the last of them the first state, which matches the restored file.
        const Rows undo = {{"Level 11 \u2192 12, Gold 20 \u2192 5000, 3 skills", ""},
                           {"Level 11 \u2192 12, Gold 20 \u2192 5000", ""},
                           {"Level 11 \u2192 12", ""},
                           {"the same as the file", ""}};
        EXPECT_EQ(changes(), undo);
        // The row matching the file keeps Restore disabled; the top row, which would undo the
        // restore, enables it.
        driver->selectRow(3);
        EXPECT_FALSE(driver->enabled(DialogButton::Restore));
        driver->selectRow(0);
        EXPECT_TRUE(driver->enabled(DialogButton::Restore));
        driver->click(DialogButton::Close);
    }
}

// What happens between the dialog's reading and the restore, and the refusal it gives.
struct RefusalCase {
    // Names the case in failure traces.
    const char* what;
    // Runs after the dialog has listed the backups and before the Restore click; it may return an
    // object that holds the file, kept alive through the click.
    std::function<std::unique_ptr<testsupport::GameHoldsFile>(const std::string& path,
                                                              const std::string& backup)>
        meanwhile;
    // The one error text the refused restore must show, built from the file's path and the
    // backup's name.
    std::function<std::string(const std::string& path, const std::string& backup)> refusal;
    Rows after;  // the list, read again
};

TEST_F(BackupsTable, ARefusedRestoreSaysWhyAndChangesNeitherTheFileNorTheWindow) {
    namespace fs = std::filesystem;
    // The backup's full path: its name under the folder backupFolderFor gives for the file.
    auto backupPath = [](const std::string& path, const std::string& backup) {
        return (fs::path(charfile::backupFolderFor(path)) / backup).string();
    };
    const std::vector<RefusalCase> cases = {
        {"the backup removed",
         [&](const std::string& path, const std::string& backup) {
             // With the oldest backup gone, the list read again has only the two newer rows.
             fs::remove(backupPath(path, backup));
             return nullptr;
         },
         [](const std::string& path, const std::string& backup) {
             return "There is no backup named \"" + backup + "\" in \"" +
                    charfile::backupFolderFor(path) + "\".";
         },
         {kThreeSaves[0], kThreeSaves[1]}},
        {"the backup damaged",
         [&](const std::string& path, const std::string& backup) {
             // An empty backup stays listed, but with no change text and marked as damaged.
             testsupport::writeFileBytes(backupPath(path, backup), {});
             return nullptr;
         },
         [](const std::string&, const std::string& backup) {
             return "The backup \"" + backup +
                    "\" is damaged (Lesen nach Dateiende (EOF)); it was "
                    "not restored.";
         },
         {kThreeSaves[0], kThreeSaves[1], {"", "damaged: not restored"}}},
        {"the file changed by another program",
         [](const std::string& path, const std::string&) {
             // The file itself is rewritten as the first state with Level 13, so every backup now
             // differs from it in Level, and the bottom row in Level alone.
             firstState().levelWord(13).writeTo(path);
             return nullptr;
         },
         [](const std::string& path, const std::string&) {
             return "\"" + fs::path(path).filename().string() +
                    "\" was changed or removed by another program since the backups were "
                    "listed, so nothing was restored. The list now compares with the file as it "
                    "is.";
         },
         {{"Level 13 \u2192 12, Gold 20 \u2192 5000", ""},
          {"Level 13 \u2192 12", ""},
          {"Level 13 \u2192 11", ""}}},
        {"the game holding the file",
         [](const std::string& path, const std::string&) {
             // The file stays held for as long as this object lives, which is until the test
             // resets it after the click.
             return std::make_unique<testsupport::GameHoldsFile>(path);
         },
         [](const std::string&, const std::string&) {
             return std::string(
                 "The character file is open in another program (is the game "
                 "running?); close it, then save again.");
         },
         kThreeSaves},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new file name per case, as in the answer table.
        const std::string path = threeSaves("refused" + std::to_string(++n) + ".chr");
        // Taken while all three backups are still in place, before the dialog lists them; the
        // case's step acts on this one.
        const std::string backup = oldestBackup(path);
        driver->choose(MenuItem::Backups);
        // Row 2 is the oldest backup, the one `backup` names, so the restore aims at the backup
        // the case tampers with.
        driver->selectRow(2);
        auto game = c.meanwhile(path, backup);
        // Read after the case's step, so the file-changed case compares with its Level 13 bytes.
        const auto bytes = testsupport::readFileBytes(path);
        driver->answerQuestion(true);
        driver->click(DialogButton::Restore);
        // Ends the hold, if the case made one, before the file's bytes are read; for cases that
        // returned nullptr this does nothing.
        game.reset();
        // The question is still asked once; the refusal comes only after the "Yes".
        EXPECT_EQ(driver->takeQuestions().size(), 1u);
        EXPECT_EQ(errorTexts(), Texts{c.refusal(path, backup)});
        EXPECT_EQ(testsupport::readFileBytes(path), bytes);
        // The window still shows the third save's Level 12 and Gold 5000.
        EXPECT_EQ(window().value(List::ListView1, 0), "12");
        EXPECT_EQ(window().value(List::ListView1, 9), "5000");
        // A refusal keeps the dialog open, with its list read again as each case's `after` states.
        ASSERT_TRUE(driver->dialogOpen());
        EXPECT_EQ(changes(), c.after);
        driver->click(DialogButton::Close);
    }
}

TEST_F(BackupsTable, ADamagedBackupIsMarkedAndCannotBeRestored) {
    const std::string path = threeSaves("damaged.chr");
    // Two bytes written over the oldest backup damage it before the dialog first reads the list.
    testsupport::writeFileBytes(
        (std::filesystem::path(charfile::backupFolderFor(path)) / oldestBackup(path)).string(),
        {0x01, 0x02});
    driver->choose(MenuItem::Backups);
    EXPECT_EQ(changes(), (Rows{kThreeSaves[0], kThreeSaves[1], {"", "damaged: not restored"}}));
    driver->selectRow(1);
    // Only the damaged row disables Restore; a click on it then asks no question and the dialog
    // stays open.
    EXPECT_TRUE(driver->enabled(DialogButton::Restore));
    driver->selectRow(2);
    EXPECT_FALSE(driver->enabled(DialogButton::Restore));
    driver->click(DialogButton::Restore);
    EXPECT_TRUE(driver->takeQuestions().empty());
    EXPECT_TRUE(driver->dialogOpen());
}

TEST_F(BackupsTable, AFileWithoutBackupsSaysSoAndItsFolderIsShownOnceThereIsOne) {
    // A file just opened and never saved has no backups.
    const std::string path = open(firstState(), "new.chr");
    driver->choose(MenuItem::Backups);
    ASSERT_TRUE(driver->dialogOpen());
    EXPECT_EQ(driver->rows(), Rows{});
    EXPECT_EQ(driver->emptyText(),
              "No backups of this file yet: each save keeps the state it replaced.");
    EXPECT_FALSE(driver->enabled(DialogButton::Restore));
    // Neither the dialog's ShowFolder nor the menu item may show a folder yet; any notice given
    // must be the one below, though none is required.
    driver->click(DialogButton::ShowFolder);
    driver->click(DialogButton::Close);
    driver->choose(MenuItem::ShowBackupsFolder);
    for (const auto& notice : driver->takeNotices())
        EXPECT_EQ(notice.text, "No backup of this file has been made yet.");
    EXPECT_TRUE(driver->takeShownFolders().empty());

    // One save of Level 12 makes the first backup, the one the folder must show selected.
    setRow(List::ListView1, 0, "12");
    window().click(Control::Update1);
    const ShownFolder shown{charfile::backupFolderFor(path), oldestBackup(path)};
    driver->choose(MenuItem::ShowBackupsFolder);
    driver->choose(MenuItem::Backups);
    driver->click(DialogButton::ShowFolder);
    // The menu item and the dialog's button each show that folder with that backup selected, one
    // entry apiece, with no notice or error.
    EXPECT_EQ(driver->takeShownFolders(), (std::vector<ShownFolder>{shown, shown}));
    EXPECT_TRUE(driver->takeNotices().empty());
    EXPECT_EQ(errorTexts(), Texts{});
}

#ifndef _WIN32
// A folder others may write is refused as the save refuses it (Windows checks
// the folder's owner and access list instead).
TEST_F(BackupsTable, ABackupsFolderOthersMayWriteOpensNoDialogAndIsNotShown) {
    const std::string path = threeSaves("shared.chr");
    const std::string folder = charfile::backupFolderFor(path);
    namespace fs = std::filesystem;
    // perms::all adds write access for group and others, which both menu items must refuse.
    fs::permissions(folder, fs::perms::all);
    driver->choose(MenuItem::Backups);
    driver->choose(MenuItem::ShowBackupsFolder);
    // Set back to owner-only before the checks, so the folder is restricted again for the rest of
    // the test and its clean-up whatever the checks find.
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
    EXPECT_FALSE(driver->dialogOpen());
    const std::string refusal =
        "The backups in \"" + folder + "\" cannot be read: Dateizugriff verweigert.";
    // Each of the two menu items gives the same refusal as an error box, and no folder is shown.
    EXPECT_EQ(errorTexts(), (Texts{refusal, refusal}));
    EXPECT_TRUE(driver->takeShownFolders().empty());
}
#endif

}  // namespace
}  // namespace tables
