#include "qt/form1.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidgetItem>

#include "behaviour_controls.h"
#include "qt/backups_menu.h"
#include "qt/error_box.h"
#include "qt/file_drop.h"
#include "qt/report_list.h"
#include "qt/spin_edit.h"

namespace qtui {

namespace {

std::string localPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString fromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Tells assistive technology which row "Set" writes and the range the field
// brings its number into: "Strength, 0 to 999999999".
void describeField(SpinEdit& field, const ReportList& list) {
    const QTreeWidgetItem* row = list.currentItem();
    const QString caption = row ? row->text(0) : QString();
    const QString range = QStringLiteral("0 to %1").arg(field.maxValue());
    const QString description = caption.isEmpty() ? range : caption + QStringLiteral(", ") + range;
    field.setAccessibleDescription(description);
    field.lineEdit()->setAccessibleDescription(description);
}

// After the behaviour has heard of a new current row and set the field's bound,
// and whenever a caption changes.
void keepDescribed(SpinEdit& field, ReportList& list) {
    const auto describe = [&field, &list] { describeField(field, list); };
    QObject::connect(&list, &ReportList::currentRowChanged, &field, describe);
    QObject::connect(&list, &QTreeWidget::itemChanged, &field, describe);
    describe();
}

}  // namespace

Form1Window::Form1Window(QWidget* parent) : QWidget(parent) {
    createWindow();
    createControls();
    createBehaviour();
    acceptFileDrops();
}

Form1Window::~Form1Window() = default;

void Form1Window::createBehaviour() {
    controls_ = std::make_unique<BehaviourControls>(*this);
    behaviour_ = std::make_unique<editor::TForm1>(
        controls_->named(), QCoreApplication::applicationFilePath().toStdString());
    setErrorBox([this](const QString& caption, const QString& message) {
        showErrorBox(ownerOfBoxes(this), caption, message);
    });
    setFileChooser([this] { return runOpenDialog(); });
    keepDescribed(*SpinEdit1, *ListView1);
    keepDescribed(*SpinEdit2, *ListView2);
    announceCurrentRowOnFocus(ListBox1);
    backupsMenu_ = new BackupsMenu(*this, *behaviour_);
}

void Form1Window::acceptFileDrops() {
    auto* drop = new FileDrop(this);
    // Opened once the drop has returned: the dragging program waits for the
    // drop's answer, and a failure's message box would keep it waiting.
    connect(drop, &FileDrop::filesDropped, this, &Form1Window::openHandedFiles,
            Qt::QueuedConnection);
}

void Form1Window::setErrorBox(ErrorBox box) {
    behaviour_->setErrorBox(
        [box = std::move(box)](const std::string& caption, const std::string& text) {
            box(fromUtf8(caption), fromUtf8(text));
        });
}

void Form1Window::setFileChooser(FileChooser chooser) {
    behaviour_->setFileChooser([chooser = std::move(chooser)]() -> std::optional<std::string> {
        if (const auto path = chooser())
            return localPath(*path);
        return std::nullopt;
    });
}

void Form1Window::openFile(const QString& path) {
    behaviour_->openFile(localPath(path));
}

void Form1Window::openHandedFiles(const QStringList& paths) {
    std::vector<std::string> local;
    for (const QString& path : paths) local.push_back(localPath(path));
    behaviour_->openHandedFiles(local);
}

void Form1Window::openHandedLocalFiles(const std::vector<std::string>& localPaths) {
    behaviour_->openHandedFiles(localPaths);
}

void Form1Window::closeEvent(QCloseEvent* event) {
    editor::raise(controls_->Form1.OnClose);
    event->accept();
}

void Form1Window::contextMenuEvent(QContextMenuEvent* event) {
    backupsMenu_->popup(event->globalPos());
}

// Made on first use: a file dialog brings a file-system model and a thread.
std::optional<QString> Form1Window::runOpenDialog() {
    if (!OpenDialog1) {
        OpenDialog1 = new QFileDialog(this);
        OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
        OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
        // Accepts a name that does not exist; the open then reports it. The
        // desktop's own chooser, where the toolkit has one, may refuse such a name.
        OpenDialog1->setFileMode(QFileDialog::AnyFile);
        // Qt's dialog closes on the Enter that its name field's completion list
        // sees, and that list, a window of its own, would stay on screen.
        connect(OpenDialog1, &QDialog::finished, this, [this] {
            for (QCompleter* completer : OpenDialog1->findChildren<QCompleter*>())
                completer->popup()->hide();
        });
    }
    if (OpenDialog1->exec() != QDialog::Accepted)
        return std::nullopt;
    return OpenDialog1->selectedFiles().value(0);
}

}  // namespace qtui
