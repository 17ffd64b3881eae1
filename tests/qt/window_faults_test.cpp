// Every call of the file layer that "Open..." and "Save All" make, failing in
// turn through the layer's test hook, with the errno a real system gives there
// or stopping early. Before the save's rename a failure leaves the file byte
// for byte as it was and no new file beside it, shows its message, and the
// window goes on working; after the rename the save has happened.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <cerrno>
#include <filesystem>
#include <memory>

#include "character_file_builder.h"
#include "fault_injector.h"
#include "qt/form1.h"
#include "qt/report_list.h"
#include "rows/edited_rows.h"
#include "temp_dir.h"

using fileio::Call;
using fileio::Fault;
using ::testing::Contains;
using testsupport::failWith;
using testsupport::readFileBytes;

namespace {

const QString kNotFound = QStringLiteral("Datei nicht gefunden.");
const QString kDenied = QStringLiteral("Dateizugriff verweigert.");
const QString kTooMany = QStringLiteral("Zu viele Dateien geöffnet.");
const QString kEndOfFile = QStringLiteral("Lesen nach Dateiende (EOF)");
const QString kDiskFull = QStringLiteral("Kapazität der Diskette/Festplatte erschöpft.");
const QString kGeneral = QStringLiteral("I/O-Fehler 31.");
const QString kNoSpace = QStringLiteral("I/O-Fehler 112.");
const QString kChanged =
    QStringLiteral("The character file has changed since it was opened; open it again.");

struct FaultCase {
    const char* name;
    Fault fault;
    QString message;             // empty: the step copes and the action succeeds
    bool mayMeetTheEnd = false;  // a read stopped where the file ends anyway
};

// Which part of the action a call belongs to: its failures differ.
enum class Part {
    Open,    // "Open..."
    Save,    // "Save All" outside its backup
    Backup,  // the backup before the file is touched
};

QString backupMessage(const QString& windowText) {
    return QStringLiteral("The backup copy could not be written to \"%1\": %2 Nothing was saved.")
        .arg(qEnvironmentVariable("XDG_DATA_HOME") +
                 QStringLiteral("/duskmarrow-editor/backups/hero.chr"),
             windowText);
}

std::vector<FaultCase> inBackup(std::vector<FaultCase> cases) {
    for (FaultCase& c : cases) {
        if (!c.message.isEmpty())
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
            return {{"EACCES", failWith(EACCES), part == Part::Backup ? kDenied : QString()},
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
            return {{"EACCES", failWith(EACCES), part == Part::Backup ? kDenied : QString()},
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

constexpr std::int32_t kNewStrength = 4321;

class WindowFaults : public ::testing::Test {
  protected:
    void SetUp() override {
        auto form = newForm();
        open(*form);
        editAndSave(*form);
        ASSERT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
        saved = readFileBytes(path);
        ASSERT_NE(saved, original);
        testsupport::writeFileBytes(path, original);
    }

    // A window whose file chooser picks the character and whose error box
    // only records the message.
    std::unique_ptr<qtui::Form1Window> newForm() {
        auto form = std::make_unique<qtui::Form1Window>();
        form->setFileChooser([this] { return std::optional(QString::fromStdString(path)); });
        form->setErrorBox([this](const QString&, const QString& text) { messages << text; });
        return form;
    }

    static void open(qtui::Form1Window& form) { form.Button1->click(); }

    // What "Set" does to a row, then "Save All".
    static void editAndSave(qtui::Form1Window& form) {
        qtui::setRowValue(form.ListView1->topLevelItem(rows::kStrengthRow),
                          QString::number(kNewStrength));
        form.Update1->setEnabled(true);
        form.Update1->click();
    }

    // Each save of a table row starts from the same backups, so that it makes
    // the same calls: a taken backup name costs one more.
    static void emptyBackups() {
        const std::filesystem::path folder = qEnvironmentVariable("XDG_DATA_HOME").toStdString() +
                                             "/duskmarrow-editor/backups/hero.chr";
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ignored))
            std::filesystem::remove(entry.path());
    }

    // The file is as it was, or as a save made it, with nothing beside it.
    void expectFile(const std::vector<std::uint8_t>& bytes) const {
        EXPECT_EQ(readFileBytes(path), bytes);
        EXPECT_EQ(dir.entries(), std::vector<std::string>{"hero.chr"});
    }

    const testsupport::TempDir dir;
    const testsupport::CharacterFileBuilder builder;
    const std::string path = builder.writeTo(dir.file("hero.chr"));
    const std::vector<std::uint8_t> original = builder.bytes();
    std::vector<std::uint8_t> saved;
    QStringList messages;
};

TEST_F(WindowFaults, EveryCallOfTheOpenFailingKeepsTheFileAndTheWindowWorking) {
    std::vector<Call> calls;
    {
        auto form = newForm();
        const testsupport::FaultInjector recorder;
        open(*form);
        calls = recorder.calls();
    }
    for (Call call : {Call::Open, Call::Read, Call::Close}) ASSERT_THAT(calls, Contains(call));

    for (std::size_t step = 0; step < calls.size(); ++step) {
        for (const FaultCase& fault : faultsOf(calls[step], Part::Open)) {
            SCOPED_TRACE("open, step " + std::to_string(step) + ": " + fault.name);
            messages.clear();
            auto form = newForm();
            {
                testsupport::FaultInjector injector;
                injector.failStep(step, fault.fault);
                open(*form);
            }
            if (fault.message.isEmpty() || (fault.mayMeetTheEnd && messages.isEmpty()))
                EXPECT_EQ(form->Edit2->text(), QStringLiteral("Hero"));
            else
                EXPECT_EQ(messages, QStringList{fault.message});
            expectFile(original);

            messages.clear();
            open(*form);
            EXPECT_EQ(form->Edit2->text(), QStringLiteral("Hero"));
            editAndSave(*form);
            EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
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
        auto form = newForm();
        open(*form);
        emptyBackups();
        const testsupport::FaultInjector recorder;
        editAndSave(*form);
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
            messages.clear();
            auto form = newForm();
            open(*form);
            emptyBackups();
            {
                testsupport::FaultInjector injector;
                injector.failStep(step, fault.fault);
                editAndSave(*form);
            }
            const bool committed = here > rename;
            if (committed || fault.message.isEmpty() ||
                (fault.mayMeetTheEnd && messages.isEmpty())) {
                EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
                EXPECT_FALSE(form->Update1->isEnabled());
                expectFile(saved);
            } else {
                EXPECT_EQ(messages, QStringList{fault.message});
                EXPECT_TRUE(form->Update1->isEnabled());
                expectFile(original);

                messages.clear();
                form->Update1->click();
                EXPECT_TRUE(messages.isEmpty()) << messages.join(' ').toStdString();
                expectFile(saved);
            }
            testsupport::writeFileBytes(path, original);
        }
    }
}

}  // namespace
