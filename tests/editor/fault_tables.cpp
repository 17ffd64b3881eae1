// Every call of the file layer that "Open..." and "Save All" make, failing in
// turn through the layer's test hook, with the error a real system gives there
// or stopping early. Before the save's rename a failure leaves the file byte
// for byte as it was and no new file beside it, shows its message, and the
// window goes on working; after the rename the save has happened. Each system
// gives the errors its own calls return (system_errors.h); the user reads the
// same words on both wherever the layer decides alike.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "behaviour_table.h"
#include "fault_injector.h"
#include "rows/attribute_rows.h"
#include "scratch_data_home.h"
#include "system_errors.h"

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
const std::string kOpenElsewhere =
    "The character file is open in another program (is the game running?); close it, then save "
    "again.";
const std::string kCopes;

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

// What a failure in the backup of hero.chr shows, its backups in `folder`.
std::vector<FaultCase> inBackup(std::vector<FaultCase> cases, const std::string& folder) {
    for (FaultCase& c : cases) {
        if (!c.message.empty())
            c.message = "The backup copy could not be written to \"" + folder + "\": " + c.message +
                        " Nothing was saved.";
    }
    return cases;
}

// What a row shows on one system: the message, empty where the step copes;
// nullopt where that system has no such case.
using Shown = std::optional<std::string>;

struct ErrorRow {
    Failure failure;
    Shown posix;
    Shown windows;
};

ErrorRow both(Failure failure, const std::string& message) {
    return {failure, message, message};
}
ErrorRow posixOnly(Failure failure, const std::string& message) {
    return {failure, message, std::nullopt};
}
ErrorRow windowsOnly(Failure failure, const std::string& message) {
    return {failure, std::nullopt, message};
}

// The rows this system has, followed by the transfers cut short alike on both.
std::vector<FaultCase> cases(std::initializer_list<ErrorRow> rows,
                             std::initializer_list<FaultCase> transfers = {}) {
    std::vector<FaultCase> out;
    for (const ErrorRow& row : rows) {
        const Shown& shown = onWindows() ? row.windows : row.posix;
        const auto error = systemError(row.failure);
        if (shown && error)
            out.push_back({error->name, failWith(error->code), *shown});
    }
    out.insert(out.end(), transfers);
    return out;
}

// What each kind of call meets on a real system, and what the user then reads.
// Windows makes no Lock, Lease, Chown, ListAttributes, RemoveAttribute or
// SyncFolder call (kindsTheSaveMakes): their rows run on POSIX alone.
std::vector<FaultCase> faultsOf(Call call, Part part) {
    using enum Failure;
    const FaultCase partialTransfer{"one byte at a time", testsupport::partial(1), {}};
    const bool saving = part != Part::Open;
    switch (call) {
        case Call::Open:
            // On Windows another saver's open refuses ours for a moment (the
            // share modes are the lock): polled again.
            return cases({both(NotFound, kNotFound), both(Denied, kDenied), both(TooMany, kTooMany),
                          both(Device, kGeneral), windowsOnly(Busy, kCopes)});
        case Call::OpenFolder:
            // The file's folder that cannot be read is still a place to save
            // in (the file itself is locked then); the backups' must be read.
            // Windows opens the backups' folders alone.
            return cases(
                {both(Denied, part == Part::Backup ? kDenied : kCopes), both(Device, kGeneral)});
        case Call::Lock:
            // Held by another saver for a moment: polled again.
            return cases({posixOnly(WouldBlock, kCopes), posixOnly(NoLocks, kGeneral)});
        case Call::Lease:
            return cases({posixOnly(Device, kGeneral)});
        case Call::Seek:
            return cases({both(Device, kGeneral)});
        case Call::Read:
            return cases({both(Device, kGeneral)}, {{"end of file", testsupport::stopShort(),
                                                     saving ? kChanged : kEndOfFile, true},
                                                    partialTransfer});
        case Call::Write:
            return cases({both(NoSpace, kNoSpace), both(Device, kGeneral)},
                         {{"no progress", testsupport::stopShort(), kDiskFull}, partialTransfer});
        case Call::Sync:
            return cases({both(Device, kGeneral), both(NoSpace, kNoSpace)});
        case Call::Close: {
            // On Windows the save closes the flushed new file and the original
            // just before its rename, where a close no longer concerns the bytes.
            const bool copes = part == Part::Save;
            return cases({{Device, kGeneral, copes ? kCopes : kGeneral},
                          {NoSpace, kNoSpace, copes ? kCopes : kNoSpace}});
        }
        case Call::Stat:
            return cases({both(Denied, kDenied), both(Device, kGeneral)});
        case Call::CreateTemp:
            // A folder that takes no new file is written in place instead; the
            // backup's folder must take one.
            return cases({both(Denied, part == Part::Backup ? kDenied : kCopes),
                          both(NoSpace, kNoSpace), both(TooMany, kTooMany),
                          both(Device, kGeneral)});
        case Call::Chown:
        case Call::Chmod:
        case Call::ListAttributes:
        case Call::GetAttribute:
        case Call::SetAttribute:
        case Call::RemoveAttribute:
            // Access the new file cannot be given: the save is made in place;
            // a failing device fails it. (Windows: attributes, times and DACL.)
            return cases(
                {both(NotPermitted, kCopes), windowsOnly(Denied, kCopes), both(Device, kGeneral)});
        case Call::Link:
            // A taken name: the next one; a system that cannot name an unnamed
            // file: a hidden file instead (Windows makes every new file hidden).
            return cases({both(Exists, kCopes), posixOnly(NotFound, kCopes),
                          both(NoSpace, kNoSpace), both(Device, kGeneral)});
        case Call::Rename:
            // Refused for this file (sticky folder, a mount over it): in place.
            // Windows refuses a rename over a file that another program opened
            // in that moment: the save is refused, never made in place there.
            return cases({{Denied, kCopes, kOpenElsewhere},
                          {Busy, kCopes, kOpenElsewhere},
                          both(NoSpace, kNoSpace),
                          both(Device, kGeneral)});
        case Call::MakeFolder:
        case Call::ListFolder:
            return cases({both(Denied, kDenied), both(Device, kGeneral)});
        case Call::SyncFolder:
        case Call::Remove:
            return cases({both(Device, kGeneral), both(Denied, kDenied)});
    }
    return {};
}

std::string callName(Call call) {
    static const char* const kNames[] = {
        "Open",           "Seek",         "Read",         "Write",           "Sync",      "Close",
        "Stat",           "Lock",         "Lease",        "CreateTemp",      "Chown",     "Chmod",
        "ListAttributes", "GetAttribute", "SetAttribute", "RemoveAttribute", "Link",      "Rename",
        "SyncFolder",     "Remove",       "MakeFolder",   "ListFolder",      "OpenFolder"};
    return kNames[static_cast<int>(call)];
}

}  // namespace
}  // namespace tables

// How a kind of call reads in the tests' names and failures.
namespace fileio {
void PrintTo(Call call, std::ostream* out);
void PrintTo(Call call, std::ostream* out) {
    *out << tables::callName(call);
}
}  // namespace fileio

namespace tables {
namespace {

// For the traces: which call a step failed.
std::string stepName(const char* action, std::size_t step, Call call, const char* fault) {
    return std::string(action) + ", step " + std::to_string(step) + " (" + callName(call) +
           "): " + fault;
}

std::vector<FaultCase> faultsOf(Call call, Part part, const std::string* backupsFolder) {
    return backupsFolder ? inBackup(faultsOf(call, Part::Backup), *backupsFolder)
                         : faultsOf(call, part);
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
    void emptyBackups() const {
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(backups, ignored))
            std::filesystem::remove(entry.path());
    }

    // The calls of an edit's save, the file as it was again afterwards.
    std::vector<Call> saveCalls() {
        auto window = newWindow();
        open(*window);
        emptyBackups();
        const testsupport::FaultInjector recorder;
        editAndSave(*window);
        testsupport::writeFileBytes(path, original);
        return recorder.calls();
    }

    // The file is as it was, or as a save made it, with nothing beside it.
    void expectFile(const std::vector<std::uint8_t>& bytes) const {
        EXPECT_EQ(readFileBytes(path), bytes);
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"hero.chr"});
    }

    const testsupport::ScratchDataHome dataHome;
    const std::string backups = dataHome.backupsOf("hero.chr");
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
            SCOPED_TRACE(stepName("open", step, calls[step], fault.name));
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

// The kinds of call a save makes on this system, each failed in a test of its own.
std::vector<Call> kindsTheSaveMakes() {
    std::vector<Call> kinds = {
        Call::Open,       Call::Stat,       Call::Read,  Call::MakeFolder, Call::OpenFolder,
        Call::ListFolder, Call::CreateTemp, Call::Write, Call::Sync,       Call::Close,
        Call::Link,       Call::Chmod,      Call::Rename};
    if (onWindows())
        kinds.insert(kinds.end(), {Call::GetAttribute, Call::SetAttribute});
    else
        kinds.insert(kinds.end(), {Call::Lock, Call::Lease, Call::ListAttributes, Call::Chown,
                                   Call::SyncFolder});
    return kinds;
}

// The save's calls, in the order the charfile fault table describes; the
// backup's run from its MakeFolder to the replace's first Stat.
class SaveFaults : public WindowFaults, public ::testing::WithParamInterface<Call> {};

TEST_F(WindowFaults, TheSaveMakesEveryKindOfCallThatItsTestsFail) {
    const auto calls = saveCalls();
    const auto made = kindsTheSaveMakes();
    for (Call call : calls) EXPECT_THAT(made, Contains(call)) << callName(call);
    for (Call call : made) EXPECT_THAT(calls, Contains(call)) << callName(call);
}

TEST_P(SaveFaults, FailingBeforeTheRenameKeepsTheFileAfterItSaves) {
    const auto calls = saveCalls();
    const auto at = [&](Call call) {
        return std::find(calls.begin(), calls.end(), call) - calls.begin();
    };
    const auto rename = at(Call::Rename), backupFrom = at(Call::MakeFolder);
    ASSERT_LT(rename, std::ssize(calls));
    ASSERT_LT(backupFrom, rename);
    const auto backupTo =
        std::find(calls.begin() + backupFrom, calls.end(), Call::Stat) - calls.begin() - 1;

    for (std::size_t step = 0; step < calls.size(); ++step) {
        if (calls[step] != GetParam())
            continue;
        const auto here = static_cast<std::ptrdiff_t>(step);
        const bool backing = here >= backupFrom && here <= backupTo;
        for (const FaultCase& fault :
             faultsOf(calls[step], Part::Save, backing ? &backups : nullptr)) {
            SCOPED_TRACE(stepName("save", step, calls[step], fault.name));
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

INSTANTIATE_TEST_SUITE_P(EveryCall, SaveFaults, ::testing::ValuesIn(kindsTheSaveMakes()),
                         [](const auto& info) { return callName(info.param); });

}  // namespace
}  // namespace tables
