// The "Backups" dialog as its behaviour: the open file's history, newest first,
// with what restoring each backup would change, and the restore itself. It
// knows no toolkit: a front end builds the real dialog, hands its controls over
// as BackupsFormControls and raises their events.
#pragma once

#include <functional>
#include <string>

#include "editor/backup_rows.h"
#include "editor/dialog_controls.h"

namespace editor {

// The message boxes beside the error box: a question answered "Yes" (true)
// or "No", and a notice with an "OK" alone.
enum class MessageKind { Question, Notice };
using MessageBox =
    std::function<bool(MessageKind kind, const std::string& caption, const std::string& text)>;
// Shows `folder` in the desktop's file manager, with the file `selected` in it
// picked where the file manager can do that ("" for none).
using FolderShower = std::function<void(const std::string& folder, const std::string& selected)>;
using ErrorBox = std::function<void(const std::string& caption, const std::string& text)>;

// What the main window hands the dialog when it opens.
struct BackupsSession {
    std::string path;  // the open file, the system's bytes
    BackupHistory history;
    bool unsavedValues = false;  // values set in the window and not saved yet
    std::string boxCaption;      // the caption of every box, the error box's
    ErrorBox errorBox;
    MessageBox messageBox;
    FolderShower showFolder;
    std::function<void()> restored;  // after a restore: the main window opens the file again
};

// The controls a front end builds for the dialog. They must outlive TBackupsForm.
struct BackupsFormControls {
    TDialog& BackupsForm;
    TReportList& BackupList;  // "Saved", "Restoring changes", "Note"
    TLabel& EmptyLabel;       // in the list's place while the history is empty
    TButton& RestoreButton;   // the default button: Enter on a row
    TButton& ShowFolderButton;
    TButton& CloseButton;  // and Escape
};

inline constexpr const char* kNoBackupsYet =
    "No backups of this file yet: each save keeps the state it replaced.";
inline constexpr const char* kNoBackupFolderYet = "No backup of this file has been made yet.";

// The dialog's caption: "Backups of hero.chr".
std::string backupsCaption(const std::string& path);

// The question a restore asks before it puts `row` back.
std::string restoreQuestion(const BackupRow& row, bool unsavedValues);

// Shows the backups folder of the session's file with the backup `newest`
// picked ("" for none), or says that no backup was made yet. Raises what the file layer raises
// for a folder that is not the user's own.
void showBackupsFolder(const BackupsSession& session, const std::string& newest);

class TBackupsForm {
  public:
    // Fills the controls from the session's history and hangs the handlers.
    TBackupsForm(const BackupsFormControls& controls, BackupsSession session);
    TBackupsForm(const TBackupsForm&) = delete;
    TBackupsForm& operator=(const TBackupsForm&) = delete;

    TDialog& BackupsForm;
    TReportList& BackupList;
    TLabel& EmptyLabel;
    TButton& RestoreButton;
    TButton& ShowFolderButton;
    TButton& CloseButton;

  private:
    void guard(const std::function<void()>& handler);
    void hangHandlers();
    void showHistory();
    const BackupRow* selectedRow() const;

    void BackupListChange(int row);
    void RestoreButtonClick();
    void ShowFolderButtonClick();
    void CloseButtonClick();

    BackupsSession session_;
};

}  // namespace editor
