// The editor's only window as its behaviour: the state of the loaded character
// and the handlers of its controls' events. It knows no toolkit: a front end
// builds the real controls, hands them over as FormControls, and raises their
// events; TForm1 hangs its handlers on them.
#pragma once

#include <array>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "charfile/character_image.h"
#include "editor/backups_form.h"
#include "editor/controls.h"
#include "rows/edited_rows.h"
#include "rows/skill_names.h"

namespace editor {

class TForm1TestAccess;

// StrHolder1: the skill-name table, kept on the form like the other components.
class TStrHolder {
  public:
    TStrHolder();
    // All 155 entries, header strings included, in table order.
    const std::array<std::string, rows::kSkillNameTable.size()>& strings() const {
        return strings_;
    }

  private:
    std::array<std::string, rows::kSkillNameTable.size()> strings_;
};

// The pages of PageControl1.
enum FormPage : int { kGeneralPage = 0, kSettingsPage = 1, kInfoPage = 2 };

// The controls a front end builds, named as on the form. They must outlive TForm1.
struct FormControls {
    TWindow& Form1;
    TPageControl& PageControl1;
    TButton& Button2;
    TButton& Update1;
    TButton& Button1;
    TEdit& Edit2;
    TComboBox& ComboBox2;
    TComboBox& ComboBox3;
    TComboBox& ComboBox4;
    TListView& ListView1;
    TSpinEdit& SpinEdit1;
    TButton& Button3;
    TListView& ListView2;
    TSpinEdit& SpinEdit2;
    TButton& Button4;
};

// PopupMenu1, the window's context menu: where the player finds the backups.
struct ContextMenu {
    TMenuItem& Backups1;            // "Backups..."
    TMenuItem& ShowBackupsFolder1;  // "Show Backups Folder"
};

class TForm1 {
  public:
    // Hangs the handlers on the controls' events and runs FormCreate.
    // `programPath` is the program file's path, whose name captions the error box.
    TForm1(const FormControls& controls, std::string programPath);
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    TWindow& Form1;
    TPageControl& PageControl1;
    TButton& Button2;
    TButton& Update1;
    TButton& Button1;
    TEdit& Edit2;
    TComboBox& ComboBox2;
    TComboBox& ComboBox3;
    TComboBox& ComboBox4;
    TListView& ListView1;
    TSpinEdit& SpinEdit1;
    TButton& Button3;
    TListView& ListView2;
    TSpinEdit& SpinEdit2;
    TButton& Button4;
    const TStrHolder StrHolder1;

    using ErrorBox = editor::ErrorBox;
    // What shows an exception that left a handler (the front end's stop-icon box).
    void setErrorBox(ErrorBox box);
    using FileChooser = std::function<std::optional<std::string>()>;
    // What "Open..." asks for a file (OpenDialog1): the path as the system's
    // bytes, or nullopt for a cancel.
    void setFileChooser(FileChooser chooser);

    // The context menu's items, disabled until a file is open. They must outlive TForm1.
    void setContextMenu(const ContextMenu& menu);
    // What asks the restore's question and tells that no backup was made yet.
    void setMessageBox(MessageBox box);
    // What shows the backups folder in the desktop's file manager.
    void setFolderShower(FolderShower shower);
    // What shows the "Backups" dialog, modal: it builds the dialog's controls,
    // a TBackupsForm on them with this session, and keeps both until the
    // dialog closes. Called only after the session's history was read.
    using BackupsDialog = std::function<void(BackupsSession session)>;
    void setBackupsDialog(BackupsDialog dialog);

    // Opens the character at `path` (the system's bytes) as "Open..." does once
    // a file is chosen. Raises what the open raises; the window is unchanged then.
    void openFile(const std::string& path);
    // Opens a file handed over from outside the window (the command line, a
    // drop): as openFile, with a failure shown in the error box, and the
    // "Settings" page, where the values are, shown after a successful open.
    void openHandedFile(const std::string& path);
    // Several files handed over at once (a drop of two, "Open with" on a
    // selection): the first opens as openHandedFile does, and one message says
    // which of the others were not opened and why, after the first's failure
    // if it failed.
    void openHandedFiles(const std::vector<std::string>& paths);

  private:
    // Tests and benchmarks reach the state and the halves below through it alone.
    friend class TForm1TestAccess;

    // The loaded character. CurrentAttributeRow and CurrentSkillRow are rows of
    // ListView1 and ListView2, -1 (none) at start. CurrentFileName is the
    // system's bytes of the path.
    charfile::CharacterImage image;
    std::string CurrentFileName;
    int CurrentAttributeRow = -1;
    int CurrentSkillRow = -1;

    // The two halves of the handlers that touch no file, measured by the
    // benchmarks: the open's showing of `image` in the name, choices and rows,
    // and the save's reading of the rows and picks.
    void showCharacter();
    rows::EditedRows editedRows() const;

    // Runs a handler the way the runtime does: an exception that leaves it is
    // shown in the error box, and the program goes on.
    void guard(const std::function<void()>& handler);
    void showException(const std::exception& error);
    void hangHandlers();

    void FormCreate();
    void FormClose();
    void Button1Click();
    void Button2Click();
    void Update1Click();
    void ComboBox2Change();
    void ListView1Change(int row);
    void ListView1Click();
    void SpinEdit1Change();
    void Button3Click();
    void ListView2Change(int row);
    void ListView2Click();
    void SpinEdit2Change();
    void Button4Click();
    void Backups1Click();
    void ShowBackupsFolder1Click();
    BackupsSession backupsSession() const;

    std::string errorBoxCaption_;
    ErrorBox errorBox_;
    FileChooser fileChooser_;
    TMenuItem* Backups1_ = nullptr;
    TMenuItem* ShowBackupsFolder1_ = nullptr;
    MessageBox messageBox_;
    FolderShower folderShower_;
    BackupsDialog backupsDialog_;

    // What the user asked for since the open: a save rewrites the bytes behind a
    // choice only when it was picked, and the header's level byte only after
    // "Set" on "Level", so that untouched bytes go back as they were read.
    struct Picks {
        bool classPicked = false;
        bool difficultyPicked = false;
        bool profiPicked = false;
        bool levelSet = false;
    } picks_;
};

}  // namespace editor
