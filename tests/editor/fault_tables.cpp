// Every call of the file layer that "Open..." and "Save All" make, failing in
// turn through the layer's test hook, with the errno a real system gives there
// or stopping early. Before the save's rename a failure leaves the file byte
// for byte as it was and no new file beside it, shows its message, and the
// window goes on working; after the rename the save has happened. The faults
// are a POSIX system's: the Win32 window's program does not run these.
#include <gmock/gmock.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "behaviour_table.h"
#include "fault_injector.h"
#include "rows/attribute_rows.h"
#include "scratch_data_home.h"

namespace tables {
namespace {

using fileio::Call;
using fileio::Fault;
using ::testing::Contains;
using testsupport::failWith;
using testsupport::readFileBytes;

const std::string kNotFound = "Datei nicht gefunden.";
const std::string kDenied = "Dateizugriff verweigert.";
const std::string kTooMany = "Zu viele Dateien geöffnet.";
const std::string kEndOfFile = "Lesen nach Dateiende (EOF)";
const std::string kDiskFull = "Kapazität der Diskette/Festplatte erschöpft.";
const std::string kGeneral = "I/O-Fehler 31.";
const std::string kNoSpace = "I/O-Fehler 112.";
const std::string kChanged = "The character file has changed since it was opened; open it again.";

struct FaultCase {
    const char* name;
    Fault fault;
    std::string message;         // empty: the step copes and the action succeeds
    bool mayMeetTheEnd = false;  // a read stopped where the file ends anyway
};

// Which part of the action a call belongs to: its failures differ.
enum class Part {
    Open,    // "Open..."
    Save,    // "Save All" outside its backup
    Backup,  // the backup before the file is touched
};

// The backups' folder of hero.chr, while the test's scratch data home is set.
std::string backupsFolder() {
    return std::string(std::getenv("XDG_DATA_HOME")) + "/duskmarrow-editor/backups/hero.chr";
}

std::string backupMessage(const std::string& windowText) {
    return "The backup copy could not be written to \"" + backupsFolder() + "\": " + windowText +
           " Nothing was saved.";
}

std::vector<FaultCase> inBackup(std::vector<FaultCase> cases) {
    for (FaultCase& c : cases) {
        if (!c.message.empty())
            c.message = backupMessage(c.message);
    }
    return cases;
}

// What each kind of call meets on a real system, and what the user then reads.
std::vector<FaultCase> faultsOf(Call call, Part part) {
    const FaultCase partialTransfer{"one byte at a time", testsupport::partial(1), {}};
    const bool saving = part != Part::Open;
    switch (call) {
        case Call::Open:
            return {{"ENOENT", failWith(ENOENT), kNotFound},
                    {"EACCES", failWith(EACCES), kDenied},
                    {"EMFILE", failWith(EMFILE), kTooMany},
                    {"EIO", failWith(EIO), kGeneral}};
        case Call::OpenFolder:
            // The file's folder that cannot be read is still a place to save
            // in (the file itself is locked then); the backups' must be read.
            return {{"EACCES", failWith(EACCES), part == Part::Backup ? kDenied : std::string()},
                    {"EIO", failWith(EIO), kGeneral}};
        case Call::Lock:
            // Held by another saver for a moment: polled again.
            return {{"EWOULDBLOCK", failWith(EWOULDBLOCK), {}},
                    {"ENOLCK", failWith(ENOLCK), kGeneral}};
        case Call::Lease:
            return {{"EIO", failWith(EIO), kGeneral}};
        case Call::Seek:
            return {{"EIO", failWith(EIO), kGeneral}};
        case Call::Read:
            return {{"EIO", failWith(EIO), kGeneral},
                    {"end of file", testsupport::stopShort(), saving ? kChanged : kEndOfFile, true},
                    partialTransfer};
        case Call::Write:
            return {{"ENOSPC", failWith(ENOSPC), kNoSpace},
                    {"EIO", failWith(EIO), kGeneral},
                    {"no progress", testsupport::stopShort(), kDiskFull},
                    partialTransfer};
        case Call::Sync:
        case Call::Close:
            return {{"EIO", failWith(EIO), kGeneral}, {"ENOSPC", failWith(ENOSPC), kNoSpace}};
        case Call::Stat:
            return {{"EACCES", failWith(EACCES), kDenied}, {"EIO", failWith(EIO), kGeneral}};
        case Call::CreateTemp:
            // A folder that takes no new file is written in place instead; the
            // backup's folder must take one.
            return {{"EACCES", failWith(EACCES), part == Part::Backup ? kDenied : std::string()},
                    {"ENOSPC", failWith(ENOSPC), kNoSpace},
                    {"EMFILE", failWith(EMFILE), kTooMany},
                    {"EIO", failWith(EIO), kGeneral}};
        case Call::Chown:
        case Call::Chmod:
        case Call::ListAttributes:
        case Call::GetAttribute:
        case Call::SetAttribute:
        case Call::RemoveAttribute:
            // Access the new file cannot be given: the save is made in place;
            // a failing device fails it.
            return {{"EPERM", failWith(EPERM), {}}, {"EIO", failWith(EIO), kGeneral}};
        case Call::Link:
            // A taken name: the next one; a system that cannot name an unnamed
            // file: a hidden file instead.
            return {{"EEXIST", failWith(EEXIST), {}},
                    {"ENOENT", failWith(ENOENT), {}},
                    {"ENOSPC", failWith(ENOSPC), kNoSpace},
                    {"EIO", failWith(EIO), kGeneral}};
        case Call::Rename:
            // Refused for this file (sticky folder, a mount over it): in place.
            return {{"EACCES", failWith(EACCES), {}},
                    {"EBUSY", failWith(EBUSY), {}},
                    {"ENOSPC", failWith(ENOSPC), kNoSpace},
                    {"EIO", failWith(EIO), kGeneral}};
        case Call::MakeFolder:
        case Call::ListFolder:
            return {{"EACCES", failWith(EACCES), kDenied}, {"EIO", failWith(EIO), kGeneral}};
        case Call::SyncFolder:
        case Call::Remove:
            return {{"EIO", failWith(EIO), kGeneral}, {"EACCES", failWith(EACCES), kDenied}};
    }
    return {};
}

std::vector<FaultCase> faultsOf(Call call, Part part, bool inBackupStage) {
    return inBackupStage ? inBackup(faultsOf(call, Part::Backup)) : faultsOf(call, part);
}

// A fresh window for each failure: what an open that copes shows is then the
// file's own, not the last character's.
class WindowFaults : public ::testing::Test {
  protected:
    void SetUp() override {
        auto window = newWindow();
        open(*window);
        editAndSave(*window);
        ASSERT_EQ(messagesOf(*window), std::vector<std::string>{});
        saved = readFileBytes(path);
        ASSERT_NE(saved, original);
        testsupport::writeFileBytes(path, original);
    }

    // A window whose file dialog picks the character.
    std::unique_ptr<FormDriver> newWindow() const {
        auto window = makeFormDriver();
        window->answerFileDialog(path);
        return window;
    }

    static std::vector<std::string> messagesOf(FormDriver& window) {
        std::vector<std::string> texts;
        for (const auto& error : window.takeErrors()) texts.push_back(error.text);
        return texts;
    }

    static void open(FormDriver& window) { window.click(Control::Button1); }

    // "Set" on a row, then "Save All".
    static void editAndSave(FormDriver& window) {
        window.clickRow(List::ListView1, rows::kStrengthRow);
        window.type(Control::SpinEdit1, "4321");
        window.click(Control::Button3);
        window.click(Control::Update1);
    }

    // Each save of a table row starts from the same backups, so that it makes
    // the same calls: a taken backup name costs one more.
    static void emptyBackups() {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(backupsFolder(), ignored))
            std::filesystem::remove(entry.path());
    }

    // The file is as it was, or as a save made it, with nothing beside it.
    void expectFile(const std::vector<std::uint8_t>& bytes) const {
        EXPECT_EQ(readFileBytes(path), bytes);
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"hero.chr"});
    }

    const testsupport::ScratchDataHome dataHome;
    const testsupport::TempDir dir;
    const CharacterFileBuilder builder;
    const std::string path = builder.writeTo(dir.file("hero.chr"));
    const std::vector<std::uint8_t> original = builder.bytes();
    std::vector<std::uint8_t> saved;
};

TEST_F(WindowFaults, EveryCallOfTheOpenFailingKeepsTheFileAndTheWindowWorking) {
    std::vector<Call> calls;
    {
        auto window = newWindow();
        const testsupport::FaultInjector recorder;
        open(*window);
        calls = recorder.calls();
    }
    for (Call call : {Call::Open, Call::Read, Call::Close}) ASSERT_THAT(calls, Contains(call));

    for (std::size_t step = 0; step < calls.size(); ++step) {
        for (const FaultCase& fault : faultsOf(calls[step], Part::Open)) {
            SCOPED_TRACE("open, step " + std::to_string(step) + ": " + fault.name);
            auto window = newWindow();
            {
                testsupport::FaultInjector injector;
                injector.failStep(step, fault.fault);
                open(*window);
            }
            const auto messages = messagesOf(*window);
            if (fault.message.empty() || (fault.mayMeetTheEnd && messages.empty()))
                EXPECT_EQ(window->text(Control::Edit2), "Hero");
            else
                EXPECT_EQ(messages, std::vector<std::string>{fault.message});
            expectFile(original);

            open(*window);
            EXPECT_EQ(window->text(Control::Edit2), "Hero");
            editAndSave(*window);
            EXPECT_EQ(messagesOf(*window), std::vector<std::string>{});
            expectFile(saved);
            testsupport::writeFileBytes(path, original);
        }
    }
}

// The save's calls, in the order the charfile fault table describes; the
// backup's run from its MakeFolder to the replace's first Stat.
TEST_F(WindowFaults, EveryCallOfTheSaveFailingBeforeTheRenameKeepsTheFileAfterItSaves) {
    std::vector<Call> calls;
    {
        auto window = newWindow();
        open(*window);
        emptyBackups();
        const testsupport::FaultInjector recorder;
        editAndSave(*window);
        calls = recorder.calls();
        testsupport::writeFileBytes(path, original);
    }
    for (Call call : {Call::Open, Call::Read, Call::MakeFolder, Call::CreateTemp, Call::Write,
                      Call::Link, Call::ListFolder, Call::ListAttributes, Call::Chown, Call::Chmod,
                      Call::Sync, Call::Close, Call::Rename, Call::SyncFolder})
        ASSERT_THAT(calls, Contains(call));
    const auto at = [&](Call call) {
        return std::find(calls.begin(), calls.end(), call) - calls.begin();
    };
    const auto rename = at(Call::Rename), backupFrom = at(Call::MakeFolder);
    const auto backupTo =
        std::find(calls.begin() + backupFrom, calls.end(), Call::Stat) - calls.begin() - 1;

    for (std::size_t step = 0; step < calls.size(); ++step) {
        const auto here = static_cast<std::ptrdiff_t>(step);
        const bool backing = here >= backupFrom && here <= backupTo;
        for (const FaultCase& fault : faultsOf(calls[step], Part::Save, backing)) {
            SCOPED_TRACE("save, step " + std::to_string(step) + ": " + fault.name);
            auto window = newWindow();
            open(*window);
            emptyBackups();
            {
                testsupport::FaultInjector injector;
                injector.failStep(step, fault.fault);
                editAndSave(*window);
            }
            const auto messages = messagesOf(*window);
            const bool committed = here > rename;
            if (committed || fault.message.empty() || (fault.mayMeetTheEnd && messages.empty())) {
                EXPECT_EQ(messages, std::vector<std::string>{});
                EXPECT_FALSE(window->enabled(Control::Update1));
                expectFile(saved);
            } else {
                EXPECT_EQ(messages, std::vector<std::string>{fault.message});
                EXPECT_TRUE(window->enabled(Control::Update1));
                expectFile(original);

                window->click(Control::Update1);
                EXPECT_EQ(messagesOf(*window), std::vector<std::string>{});
                expectFile(saved);
            }
            testsupport::writeFileBytes(path, original);
        }
    }
}

}  // namespace
}  // namespace tables
