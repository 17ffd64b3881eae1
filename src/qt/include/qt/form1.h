// Form1 in Qt: builds the window's controls, places them, and hands them to the
// window's behaviour (editor::TForm1), whose handlers run on their events. It
// keeps what only the toolkit can do: focus, painting, drops, accessibility and
// the real dialogs.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/Unit1.h"

class QCloseEvent;
class QContextMenuEvent;
class QComboBox;
class QFileDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace qtui {

class BackupsMenu;
class ReportList;
class SpinEdit;
struct BehaviourControls;

// Rows of ListView1 and ListView2 are QTreeWidgetItems: the caption is column 0,
// the value lives in column 1 and is read and written with qtui::rowValue()
// and qtui::setRowValue() (report_list.h).
class Form1Window : public QWidget {
    Q_OBJECT

  public:
    explicit Form1Window(QWidget* parent = nullptr);
    ~Form1Window() override;

    // The controls made from the form's description (editor/form_description.h),
    // by their names there.
    QTabWidget* PageControl1;
    QWidget* TabSheet1;  // "General"
    QWidget* TabSheet2;  // "Settings"
    QWidget* TabSheet3;  // "Info"
    QPushButton* Button2;
    QPushButton* Update1;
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

    ReportList* ListView1;
    SpinEdit* SpinEdit1;
    QPushButton* Button3;

    ReportList* ListView2;
    SpinEdit* SpinEdit2;
    QPushButton* Button4;

    QListWidget* ListBox1;
    QLabel* Image2;

    // The window's behaviour: its state and handlers.
    editor::TForm1& behaviour() { return *behaviour_; }
    const editor::TForm1& behaviour() const { return *behaviour_; }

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
    // drop): a failure is shown in the error box, a success shows "Settings".
    void openHandedFiles(const QStringList& paths);
    // The same for a name as the system's bytes (the command line's FILE),
    // which need not be text the toolkit can hold.
    void openHandedLocalFiles(const std::vector<std::string>& localPaths);

  protected:
    void closeEvent(QCloseEvent* event) override;
    // A right click that no control took for itself: the backups' menu.
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    void createWindow();
    void createControls();
    void bindControls(const QHash<QString, QWidget*>& made);
    void createBehaviour();
    void acceptFileDrops();
    std::optional<QString> runOpenDialog();

    std::unique_ptr<BehaviourControls> controls_;
    std::unique_ptr<editor::TForm1> behaviour_;
    BackupsMenu* backupsMenu_ = nullptr;  // the window's child
};

}  // namespace qtui
