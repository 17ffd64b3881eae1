// The editor's only window: its controls, the handlers of their events and the
// state of the loaded character.
#pragma once

#include <QString>
#include <QWidget>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "charfile/character_image.h"
#include "rows/edited_rows.h"

class QCloseEvent;
class QComboBox;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTreeWidgetItem;

namespace controls {
class ReportList;
class SpinEdit;
}  // namespace controls
namespace editor {
class StrHolder;
class TForm1TestAccess;
}  // namespace editor

// Rows of ListView1 and ListView2 are QTreeWidgetItems: the caption is column 0,
// the value lives in column 1 and is read and written with controls::rowValue()
// and controls::setRowValue() (report_list.h), where std::nullopt is a row
// without any value and an empty QString is a row whose value is empty.
class TForm1 : public QWidget {
    Q_OBJECT

  public:
    explicit TForm1(QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    QWidget* TabSheet1;  // "General"
    QWidget* TabSheet2;  // "Settings"
    QWidget* TabSheet3;  // "Info"
    QPushButton* Button2;
    QPushButton* Update1;
    editor::StrHolder* StrHolder1;
    QFileDialog* OpenDialog1 = nullptr;  // made on the first "Open..."

    QLabel* Panel1;
    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QFrame* Bevel1;

    QGroupBox* GroupBox1;
    QPushButton* Button1;
    QLabel* Label5;
    QLineEdit* Edit2;
    QLabel* Label6;
    QComboBox* ComboBox2;
    QLabel* Label7;
    QComboBox* ComboBox3;
    QLabel* Label3;
    QComboBox* ComboBox4;
    QTabWidget* PageControl2;
    QWidget* TabSheet4;  // "Charakter"
    QWidget* TabSheet5;  // "Skills"

    controls::ReportList* ListView1;
    controls::SpinEdit* SpinEdit1;
    QPushButton* Button3;

    controls::ReportList* ListView2;
    controls::SpinEdit* SpinEdit2;
    QPushButton* Button4;

    QListWidget* ListBox1;
    QLabel* Image2;

    using ErrorBox = std::function<void(const QString& caption, const QString& message)>;
    // Seam: what shows an exception that left a handler (a stop-icon QMessageBox).
    void setErrorBox(ErrorBox box);
    using FileChooser = std::function<std::optional<QString>()>;
    // Seam: what "Open..." asks for a file (OpenDialog1); nullopt is a cancel.
    void setFileChooser(FileChooser chooser);

    // Opens the character at `path` as "Open..." does once a file is chosen.
    // Raises what the open raises; the window is unchanged then.
    void openFile(const QString& path);
    // Opens a file handed over from outside the window (the command line, a
    // drop): as openFile, with a failure shown in the error box, and the
    // "Settings" page, where the values are, shown after a successful open.
    void openHandedFile(const QString& path);
    // The same for a name as the system's bytes (the command line's FILE),
    // which need not be text the toolkit can hold.
    void openHandedLocalFile(const std::string& localPath);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // Tests and benchmarks reach the state and the halves below through it alone.
    friend class editor::TForm1TestAccess;

    // The loaded character. CurrentAttributeRow and CurrentSkillRow are rows of
    // ListView1 and ListView2, none at start.
    charfile::CharacterImage image;
    QString CurrentFileName;
    std::string currentLocalPath_;  // CurrentFileName as the system's bytes, for the save
    QTreeWidgetItem* CurrentAttributeRow = nullptr;
    QTreeWidgetItem* CurrentSkillRow = nullptr;

    // The path the user chose for "Open...", or nullopt when cancelled.
    std::optional<QString> chooseFile();
    // openFile for a name as the system's bytes.
    void openLocalFile(const std::string& localPath);

    // The two halves of the handlers that touch no file, measured by the
    // benchmarks: the open's showing of `image` in the name, choices and rows,
    // and the save's reading of the rows and picks.
    void showCharacter();
    rows::EditedRows editedRows() const;

    // Runs a handler the way the runtime does: an exception that leaves it is
    // shown in the error box, and the program goes on.
    void guard(const std::function<void()>& handler);

    void FormCreate();
    void FormClose();
    void Button1Click();
    void Button2Click();
    void Update1Click();
    void ComboBox2Change();
    void ListView1Change(QTreeWidgetItem* item);
    void ListView1Click();
    void SpinEdit1Change();
    void Button3Click();
    void ListView2Change(QTreeWidgetItem* item);
    void ListView2Click();
    void SpinEdit2Change();
    void Button4Click();

    void showException(const std::exception& error);
    void createWindow();
    void createGeneralPage();
    void createSettingsPage();
    void createAttributePage();
    void createSkillPage();
    void createInfoPage();
    void setFocusOrder();
    void connectHandlers();
    void acceptFileDrops();
    std::optional<QString> runOpenDialog();

    template <class Sender, class Signal, class... Args>
    void connectGuarded(Sender* sender, Signal signal, void (TForm1::*handler)(Args...));

    ErrorBox errorBox_;
    FileChooser fileChooser_;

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
