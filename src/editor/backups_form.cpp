/*
 * Runs the backups dialog for one character file. TBackupsForm takes a BackupsSession holding the
 * path, the history read before the dialog opened and the callbacks it reports through. It lists
 * the history, enables Restore only for a restorable selected row, asks before restoring, and
 * checks that the file still matches the bytes the list compared with. On success it closes and
 * calls the session's restored callback; after a refusal or a failed restore it rereads the
 * history and throws, so that guard shows the reason.
 */
#include "editor/backups_form.h"

#include <stdexcept>
#include <utility>

#include "charfile/backup.h"
#include "charfile/restore.h"
#include "editor/error_box.h"
#include "fileio/file.h"

namespace editor {

namespace {

std::vector<std::vector<std::string>> listRows(const BackupHistory& history) {
    std::vector<std::vector<std::string>> rows;
    for (const BackupRow& row : history.rows)
        rows.push_back({row.saved, row.change, row.damaged ? kDamagedMark : ""});
    return rows;
}

}  // namespace

std::string backupsCaption(const std::string& path) {
    return "Backups of " + fileio::fileNameOf(path);
}

std::string restoreQuestion(const BackupRow& row, bool unsavedValues) {
    std::string text = "Put back the character as it was saved at " + row.saved +
                       "? The character as it is now is kept as a backup, so this can be undone.";
    // The lost-changes warning is added only when the main window still had Save All enabled.
    if (unsavedValues)
        text += "\n\nThe changes not saved yet are lost.";
    return text;
}

void showBackupsFolder(const BackupsSession& session, const std::string& newest) {
    const auto folder = charfile::openBackupFolder(session.path);
    // A missing backup folder gives a notice rather than an error, and without a message box
    // nothing is shown.
    if (!folder) {
        if (session.messageBox)
            session.messageBox(MessageKind::Notice, session.boxCaption, kNoBackupFolderYet);
        return;
    }
    if (session.showFolder)
        session.showFolder(folder->path(), newest);
}

TBackupsForm::TBackupsForm(const BackupsFormControls& controls, BackupsSession session)
    : BackupsForm(controls.BackupsForm),
      BackupList(controls.BackupList),
      EmptyLabel(controls.EmptyLabel),
      RestoreButton(controls.RestoreButton),
      ShowFolderButton(controls.ShowFolderButton),
      CloseButton(controls.CloseButton),
      session_(std::move(session)) {
    BackupsForm.setCaption(backupsCaption(session_.path));
    EmptyLabel.setText(kNoBackupsYet);
    // The list is filled before any handler is hung, so filling it runs none of this form's
    // handlers.
    showHistory();
    hangHandlers();
}

void TBackupsForm::hangHandlers() {
    auto guarded = [this](void (TBackupsForm::*handler)()) {
        return [this, handler] { guard([&] { (this->*handler)(); }); };
    };
    BackupList.OnChange = [this](int row) { guard([&] { BackupListChange(row); }); };
    // A double click on a row is its "Restore", as Enter is.
    BackupList.OnDblClick = guarded(&TBackupsForm::RestoreButtonClick);
    RestoreButton.OnClick = guarded(&TBackupsForm::RestoreButtonClick);
    ShowFolderButton.OnClick = guarded(&TBackupsForm::ShowFolderButtonClick);
    CloseButton.OnClick = guarded(&TBackupsForm::CloseButtonClick);
}

void TBackupsForm::guard(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        // Without an error box the exception leaves the handler, as in the main window.
        if (!session_.errorBox)
            throw;
        session_.errorBox(session_.boxCaption, errorBoxText(error.what()));
    }
}

void TBackupsForm::showHistory() {
    BackupList.setRows(listRows(session_.history));
    const bool empty = session_.history.rows.empty();
    BackupList.setVisible(!empty);
    EmptyLabel.setVisible(empty);
    RestoreButton.setEnabled(false);
}

const BackupRow* TBackupsForm::selectedRow() const {
    const int row = BackupList.selected();
    // The pointer points into session_.history.rows and is valid only until the history is read
    // again.
    if (row < 0 || static_cast<std::size_t>(row) >= session_.history.rows.size())
        return nullptr;
    return &session_.history.rows[static_cast<std::size_t>(row)];
}

void TBackupsForm::BackupListChange(int) {
    const BackupRow* row = selectedRow();
    RestoreButton.setEnabled(row && row->restorable);
}

void TBackupsForm::RestoreButtonClick() {
    const BackupRow* row = selectedRow();
    // Without a message box there is no way to ask, so nothing is restored.
    if (!row || !row->restorable || !session_.messageBox)
        return;
    // Copied because readAgain replaces session_.history, which would leave row dangling.
    const BackupRow chosen = *row;
    if (!session_.messageBox(MessageKind::Question, session_.boxCaption,
                             restoreQuestion(chosen, session_.unsavedValues)))
        return;
    // After a refusal the list shows the history as it is now (a backup gone
    // or damaged meanwhile), the same backup still picked where it is listed.
    auto readAgain = [&] {
        session_.history = readBackupHistory(session_.path);
        showHistory();
        // Matching by name reselects the backup at its new position; if it is gone, nothing is
        // selected and Restore stays off from showHistory.
        for (std::size_t i = 0; i < session_.history.rows.size(); ++i) {
            if (session_.history.rows[i].name != chosen.name)
                continue;
            BackupList.setSelected(static_cast<int>(i));
            RestoreButton.setEnabled(session_.history.rows[i].restorable);
        }
    };
    // The changes asked about were worked out against the file as the list read
    // it: a file another program changed since is not overwritten unseen.
    if (fileBytesNow(session_.path) != session_.history.fileBytes) {
        readAgain();
        // Throwing after readAgain lets guard report the refusal while the list already shows the
        // current state.
        throw std::runtime_error("\"" + fileio::fileNameOf(session_.path) +
                                 "\" was changed or removed by another program since the "
                                 "backups were listed, so nothing was restored. The list now "
                                 "compares with the file as it is");
    }
    try {
        // Only a runtime_error leads to the reread; any other exception reaches guard with the
        // list unchanged.
        charfile::RestoreCharacter(session_.path, chosen.name);
    } catch (const std::runtime_error&) {
        readAgain();
        throw;
    }
    // The callback is taken out of session_ before the form closes, so the call does not rely on
    // the form's members afterwards.
    const auto restored = session_.restored;
    BackupsForm.close();
    raise(restored);
}

void TBackupsForm::ShowFolderButtonClick() {
    const auto& rows = session_.history.rows;
    // The folder is shown at the first listed backup, or with no name when the list is empty.
    showBackupsFolder(session_, rows.empty() ? std::string() : rows.front().name);
}

void TBackupsForm::CloseButtonClick() {
    BackupsForm.close();
}

}  // namespace editor
