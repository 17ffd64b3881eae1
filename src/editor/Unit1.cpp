/*
 * Runs the character editor's main window. TForm1 routes every control event through guard, which
 * turns a thrown exception into an error box, and keeps the open character as a byte image with
 * its path. An open reads the whole file first, then fills the name, the choices and the attribute
 * and skill lists; the spin edits and their Set buttons write values back into the lists, and
 * picks_ records which choices the user touched. Save All builds EditedRows from the lists and
 * saves them over the image, and Update1's enabled state serves as the unsaved-changes flag that
 * the backups dialog receives.
 */
#include "editor/Unit1.h"

#include <stdexcept>
#include <utility>

#include "charfile/character_file.h"
#include "charfile/restore.h"
#include "editor/error_box.h"
#include "rows/attribute_rows.h"
#include "rows/choices.h"
#include "rows/edited_rows.h"
#include "rows/message_text.h"
#include "rows/row_errors.h"

namespace editor {

TStrHolder::TStrHolder() {
    // The loop runs over the size of strings_, so the skill name table must hold at least that
    // many entries.
    for (std::size_t i = 0; i < strings_.size(); ++i) strings_[i] = rows::kSkillNameTable[i];
}

TForm1::TForm1(const FormControls& controls, std::string programPath)
    : Form1(controls.Form1),
      PageControl1(controls.PageControl1),
      Button2(controls.Button2),
      Update1(controls.Update1),
      Button1(controls.Button1),
      Edit2(controls.Edit2),
      ComboBox2(controls.ComboBox2),
      ComboBox3(controls.ComboBox3),
      ComboBox4(controls.ComboBox4),
      ListView1(controls.ListView1),
      SpinEdit1(controls.SpinEdit1),
      Button3(controls.Button3),
      ListView2(controls.ListView2),
      SpinEdit2(controls.SpinEdit2),
      Button4(controls.Button4),
      errorBoxCaption_(editor::errorBoxCaption(programPath)) {
    hangHandlers();
    // FormCreate also runs inside guard; if no error box has been set by then, its exception
    // leaves the constructor.
    guard([this] { FormCreate(); });
}

void TForm1::hangHandlers() {
    auto guarded = [this](void (TForm1::*handler)()) {
        // The member pointer is captured by value because the returned callback outlives this
        // call.
        return [this, handler] { guard([&] { (this->*handler)(); }); };
    };
    Form1.OnClose = guarded(&TForm1::FormClose);
    Button2.OnClick = guarded(&TForm1::Button2Click);
    Button1.OnClick = guarded(&TForm1::Button1Click);
    Update1.OnClick = guarded(&TForm1::Update1Click);
    // Each choice notes its pick, then runs the one change handler they share.
    const std::pair<TComboBox*, bool Picks::*> choices[] = {
        {&ComboBox2, &Picks::classPicked},
        {&ComboBox3, &Picks::difficultyPicked},
        {&ComboBox4, &Picks::profiPicked},
    };
    for (const auto& [choice, picked] : choices) {
        // The member pointer is copied into the lambda because the array it comes from ends with
        // hangHandlers.
        choice->OnChange = [this, picked = picked] {
            guard([&] {
                // The pick is recorded before the shared handler runs, so it still counts if that
                // handler throws.
                picks_.*picked = true;
                ComboBox2Change();
            });
        };
    }
    // The change event passes the newly selected row, which can be negative; ListView1Change
    // treats that as no row.
    ListView1.OnChange = [this](int row) { guard([&] { ListView1Change(row); }); };
    ListView1.OnClick = guarded(&TForm1::ListView1Click);
    SpinEdit1.OnChange = guarded(&TForm1::SpinEdit1Change);
    Button3.OnClick = guarded(&TForm1::Button3Click);
    ListView2.OnChange = [this](int row) { guard([&] { ListView2Change(row); }); };
    ListView2.OnClick = guarded(&TForm1::ListView2Click);
    SpinEdit2.OnChange = guarded(&TForm1::SpinEdit2Change);
    Button4.OnClick = guarded(&TForm1::Button4Click);
}

void TForm1::setErrorBox(ErrorBox box) {
    errorBox_ = std::move(box);
}

void TForm1::setFileChooser(FileChooser chooser) {
    fileChooser_ = std::move(chooser);
}

void TForm1::setContextMenu(const ContextMenu& menu) {
    // Only pointers to the menu's items are kept, so the menu must outlive this form; openFile
    // checks them for null because a menu may never be set.
    Backups1_ = &menu.Backups1;
    ShowBackupsFolder1_ = &menu.ShowBackupsFolder1;
    // Before any open both items stay disabled because no path is known yet.
    for (TMenuItem* item : {Backups1_, ShowBackupsFolder1_})
        item->setEnabled(!CurrentFileName.empty());
    auto guarded = [this](void (TForm1::*handler)()) {
        return [this, handler] { guard([&] { (this->*handler)(); }); };
    };
    Backups1_->OnClick = guarded(&TForm1::Backups1Click);
    ShowBackupsFolder1_->OnClick = guarded(&TForm1::ShowBackupsFolder1Click);
}

void TForm1::setMessageBox(MessageBox box) {
    messageBox_ = std::move(box);
}

void TForm1::setFolderShower(FolderShower shower) {
    folderShower_ = std::move(shower);
}

void TForm1::setBackupsDialog(BackupsDialog dialog) {
    backupsDialog_ = std::move(dialog);
}

void TForm1::guard(const std::function<void()>& handler) {
    // Only std::exception descendants are caught; any other exception passes through.
    try {
        handler();
    } catch (const std::exception& error) {
        showException(error);
    }
}

void TForm1::showException(const std::exception& error) {
    // A front end without a box would hide the failure: it goes on up instead.
    if (!errorBox_)
        throw;
    errorBox_(errorBoxCaption_, errorBoxText(error.what()));
}

void TForm1::FormCreate() {}

void TForm1::FormClose() {}

namespace {

// A value written into a row is the text's first line; an empty text leaves
// the row without any value.
std::optional<std::string> valueFromText(const std::string& text) {
    if (text.empty())
        return std::nullopt;
    // For example, "12" followed by a newline and "x" gives "12"; text without a newline comes
    // back whole because find returns npos.
    return text.substr(0, text.find('\n'));
}

// The row's value for the numeric field; a row without one is the list's index error.
std::string valueForField(const TListView& list, int row) {
    const auto value = list.value(row);
    if (!value)
        throw rows::EStringListError(0);
    return *value;
}

}  // namespace

void TForm1::Button1Click() {
    // With no chooser set the click does nothing, and an empty result from the chooser opens
    // nothing either.
    if (!fileChooser_)
        return;
    if (const auto path = fileChooser_())
        openFile(*path);
}

void TForm1::openFile(const std::string& path) {
    // The whole character is read before anything changes: a failed open leaves
    // the character that was open as it was, edits included.
    const charfile::CharacterImage read = charfile::ReadCharacter(path);

    // The numeric field and its Set button stay disabled until an attribute row of the new
    // character is clicked.
    SpinEdit1.setText("0");
    SpinEdit1.setEnabled(false);
    Button3.setEnabled(false);
    for (TComboBox* choice : {&ComboBox2, &ComboBox3, &ComboBox4}) choice->setEnabled(true);
    CurrentFileName = path;
    image = read;
    // Picks are cleared so that nothing picked for the previous character is saved into this one.
    picks_ = {};
    showCharacter();
    // Showing the class refills the skill names, which enables "Save All"; an
    // open leaves nothing to save.
    Update1.setEnabled(false);
    // A null item means no context menu was set; otherwise both items become usable now that a
    // path is known.
    for (TMenuItem* item : {Backups1_, ShowBackupsFolder1_}) {
        if (item)
            item->setEnabled(true);
    }
}

void TForm1::openHandedFile(const std::string& path) {
    guard([&] {
        openFile(path);
        // A throw from openFile skips this line, so the settings page is shown only after a
        // successful open.
        PageControl1.setActivePage(kSettingsPage);
    });
}

void TForm1::openHandedFiles(const std::vector<std::string>& paths) {
    // Zero or one path takes the ordinary guarded open. With several, only the first is opened,
    // and one box reports both any failure and the paths left out.
    if (paths.size() <= 1) {
        if (!paths.empty())
            openHandedFile(paths.front());
        return;
    }
    std::string failure;
    try {
        openFile(paths.front());
        PageControl1.setActivePage(kSettingsPage);
    } catch (const std::exception& error) {
        failure = errorBoxText(error.what()) + "\n\n";
    }
    std::string others;
    for (std::size_t i = 1; i < paths.size(); ++i)
        others += (i == 1 ? "" : i + 1 == paths.size() ? " and " : ", ") + ("\"" + paths[i] + "\"");
    const std::string first = "\"" + paths.front() + "\"";
    const std::string text =
        failure + "The window holds one character at a time, so " +
        (failure.empty() ? first + " was opened" : "only " + first + " was tried") + " and " +
        others + (paths.size() == 2 ? " was not." : " were not.");
    // With no error box, the whole message, failure included, leaves as an exception.
    if (!errorBox_)
        throw std::runtime_error(text);
    errorBox_(errorBoxCaption_, text);
}

void TForm1::showCharacter() {
    Edit2.setText(rows::latin1ToUtf8(charfile::characterName(image)));
    const auto& header = image.HeaderBlock;
    ComboBox3.setItemIndex(charfile::difficultyChoiceFromByte(header[charfile::kDifficultyByte]));
    // A status byte the choice has no item for shows nothing, never the last file's flag.
    ComboBox4.setItemIndex(
        charfile::profiChoiceFromByte(header[charfile::kStatusByte]).value_or(-1));
    ComboBox2.setItemIndex(
        charfile::classChoiceFromByte(header[charfile::kClassByte]).value_or(-1));
    // Runs the class change handler directly to refill the skill captions for the shown class; it
    // also enables Save All, which openFile then turns off again.
    ComboBox2Change();

    const auto attributes = rows::attributeValueTexts(image);
    // Rows are filled by index, so row i of each list must match entry i of the texts.
    for (std::size_t i = 0; i < attributes.size(); ++i)
        ListView1.setValue(static_cast<int>(i), attributes[i]);
    const auto skills = rows::skillValueTexts(image);
    for (std::size_t i = 0; i < skills.size(); ++i)
        ListView2.setValue(static_cast<int>(i), skills[i]);
}

void TForm1::Button2Click() {
    Form1.close();
}

rows::EditedRows TForm1::editedRows() const {
    rows::EditedRows rows;
    for (std::size_t i = 0; i < rows.attributes.size(); ++i)
        rows.attributes[i] = ListView1.value(static_cast<int>(i));
    for (std::size_t i = 0; i < rows.skills.size(); ++i) {
        rows.skills[i] = ListView2.value(static_cast<int>(i));
        rows.skillCaptions[i] = ListView2.caption(static_cast<int>(i));
    }
    // A choice counts only if the user picked it since the open and it shows an item, so a value
    // shown only because it came from the file is never written back.
    auto picked = [](bool wasPicked, const TComboBox& choice) -> std::optional<int> {
        if (!wasPicked || choice.itemIndex() < 0)
            return std::nullopt;
        return choice.itemIndex();
    };
    rows.pickedClass = picked(picks_.classPicked, ComboBox2);
    rows.pickedDifficulty = picked(picks_.difficultyPicked, ComboBox3);
    rows.pickedProfi = picked(picks_.profiPicked, ComboBox4);
    rows.levelSet = picks_.levelSet;
    return rows;
}

void TForm1::Update1Click() {
    if (CurrentFileName.empty())
        return;
    // Every row is converted and checked before the file is touched; a failed
    // save keeps what the next save compares the file with.
    const charfile::CharacterImage edited = rows::applyEditedRows(image, editedRows());
    // Save All is turned off only after the save returns, so a throw leaves it on and the edits
    // still count as unsaved.
    image = charfile::SaveCharacter(CurrentFileName, edited);
    Update1.setEnabled(false);
}

void TForm1::ComboBox2Change() {
    const int k = ComboBox2.itemIndex();
    // An index outside the class range, such as -1 for an unknown class byte, keeps the old
    // captions but still enables Save All.
    if (k >= 0 && k < static_cast<int>(rows::kClassCount)) {
        for (std::size_t i = 0; i < rows::kSkillRowCount; ++i)
            ListView2.setCaption(static_cast<int>(i),
                                 StrHolder1.strings().at(rows::skillNameIndex(k, i)));
    }
    Update1.setEnabled(true);
}

void TForm1::ListView1Change(int row) {
    CurrentAttributeRow = row;
    // at() throws for a row past the attribute table, and guard reports that; with no row the
    // field falls back to the wide bound.
    SpinEdit1.setMaxValue(row >= 0
                              ? rows::kAttributeRows.at(static_cast<std::size_t>(row)).upperBound
                              : rows::kWideBound);
}

void TForm1::ListView1Click() {
    if (CurrentFileName.empty() || CurrentAttributeRow < 0)
        return;
    const std::string value = valueForField(ListView1, CurrentAttributeRow);
    SpinEdit1.setText(value);
    // A row holding kNone cannot be edited: the field shows it but stays disabled, and Set is
    // turned off.
    if (value == rows::kNone) {
        Button3.setEnabled(false);
        SpinEdit1.setEnabled(false);
    } else {
        SpinEdit1.setEnabled(true);
    }
}

void TForm1::SpinEdit1Change() {
    // Any text other than kNone enables Set, and nothing here disables it again; an open or a
    // kNone row does that.
    if (SpinEdit1.text() != rows::kNone)
        Button3.setEnabled(true);
}

void TForm1::Button3Click() {
    if (CurrentAttributeRow < 0)
        return;
    ListView1.setValue(CurrentAttributeRow, valueFromText(SpinEdit1.text()));
    // Setting the level row is remembered so that editedRows passes levelSet on to the save.
    if (CurrentAttributeRow == rows::kLevelRow)
        picks_.levelSet = true;
    Update1.setEnabled(true);
}

void TForm1::ListView2Change(int row) {
    CurrentSkillRow = row;
}

void TForm1::ListView2Click() {
    if (CurrentFileName.empty() || CurrentSkillRow < 0)
        return;
    // Unlike the attribute field, the skill field has no kNone case and no bound for each row: any
    // selected row enables it.
    SpinEdit2.setEnabled(true);
    SpinEdit2.setText(valueForField(ListView2, CurrentSkillRow));
}

void TForm1::SpinEdit2Change() {
    // Any change, even to empty text, enables the skill Set button.
    Button4.setEnabled(true);
}

void TForm1::Button4Click() {
    if (CurrentSkillRow < 0)
        return;
    ListView2.setValue(CurrentSkillRow, valueFromText(SpinEdit2.text()));
    Update1.setEnabled(true);
}

BackupsSession TForm1::backupsSession() const {
    BackupsSession session;
    session.path = CurrentFileName;
    // "Save All" stays enabled from a "Set" or a pick until a save or an open.
    session.unsavedValues = Update1.enabled();
    session.boxCaption = errorBoxCaption_;
    // The session holds its own copies of the callbacks, so the dialog can report through them on
    // its own.
    session.errorBox = errorBox_;
    session.messageBox = messageBox_;
    session.showFolder = folderShower_;
    return session;
}

void TForm1::Backups1Click() {
    if (CurrentFileName.empty() || !backupsDialog_)
        return;
    BackupsSession session = backupsSession();
    // Read before the dialog shows: a history that cannot be read opens no dialog.
    session.history = readBackupHistory(CurrentFileName);
    // After a restore the file is reopened, which replaces the image and drops unsaved edits; the
    // reopen is guarded so that a failure reaches the error box.
    session.restored = [this] { guard([this] { openFile(CurrentFileName); }); };
    backupsDialog_(std::move(session));
}

void TForm1::ShowBackupsFolder1Click() {
    if (CurrentFileName.empty())
        return;
    std::string newest;
    // The first entry of this file's own backups, in the order ListBackups gives, is passed as the
    // newest; with none, an empty name is passed.
    for (const charfile::BackupEntry& backup : charfile::ListBackups(CurrentFileName)) {
        if (backup.origin == charfile::BackupOrigin::ThisFile) {
            newest = backup.name;
            break;
        }
    }
    showBackupsFolder(backupsSession(), newest);
}

}  // namespace editor
