#include "editor/Unit1.h"

#include <QAbstractItemView>
#include <QCloseEvent>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidgetItem>

#include "charfile/character_file.h"
#include "controls/error_box.h"
#include "controls/file_drop.h"
#include "controls/report_list.h"
#include "controls/spin_edit.h"
#include "editor/str_holder.h"
#include "rows/edited_rows.h"
#include "rows/row_errors.h"
#include "rows/skill_names.h"

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    errorBox_ = [this](const QString& caption, const QString& message) {
        controls::showErrorBox(this, caption, message);
    };
    fileChooser_ = [this] { return runOpenDialog(); };
    createWindow();
    createGeneralPage();
    createSettingsPage();
    createInfoPage();
    setFocusOrder();
    connectHandlers();
    acceptFileDrops();
    guard([this] { FormCreate(); });
}

template <class Sender, class Signal, class... Args>
void TForm1::connectGuarded(Sender* sender, Signal signal, void (TForm1::*handler)(Args...)) {
    connect(sender, signal, this,
            [this, handler](Args... args) { guard([&] { (this->*handler)(args...); }); });
}

void TForm1::connectHandlers() {
    connectGuarded(Button2, &QPushButton::clicked, &TForm1::Button2Click);
    connectGuarded(Button1, &QPushButton::clicked, &TForm1::Button1Click);
    connectGuarded(Update1, &QPushButton::clicked, &TForm1::Update1Click);
    // Each choice notes its pick, then runs the one change handler they share.
    const std::pair<QComboBox*, bool Picks::*> choices[] = {
        {ComboBox2, &Picks::classPicked},
        {ComboBox3, &Picks::difficultyPicked},
        {ComboBox4, &Picks::profiPicked},
    };
    for (const auto& [choice, picked] : choices) {
        connect(choice, &QComboBox::activated, this, [this, picked = picked] {
            guard([&] {
                picks_.*picked = true;
                ComboBox2Change();
            });
        });
    }
    connectGuarded(ListView1, &controls::ReportList::currentRowChanged, &TForm1::ListView1Change);
    connectGuarded(ListView1, &controls::ReportList::listClicked, &TForm1::ListView1Click);
    connectGuarded(SpinEdit1, &controls::SpinEdit::changed, &TForm1::SpinEdit1Change);
    connectGuarded(Button3, &QPushButton::clicked, &TForm1::Button3Click);
    connectGuarded(ListView2, &controls::ReportList::currentRowChanged, &TForm1::ListView2Change);
    connectGuarded(ListView2, &controls::ReportList::listClicked, &TForm1::ListView2Click);
    connectGuarded(SpinEdit2, &controls::SpinEdit::changed, &TForm1::SpinEdit2Change);
    connectGuarded(Button4, &QPushButton::clicked, &TForm1::Button4Click);
}

void TForm1::acceptFileDrops() {
    auto* drop = new controls::FileDrop(this);
    // Opened once the drop has returned: the dragging program waits for the
    // drop's answer, and a failure's message box would keep it waiting.
    connect(drop, &controls::FileDrop::fileDropped, this, &TForm1::openHandedFile,
            Qt::QueuedConnection);
}

void TForm1::setErrorBox(ErrorBox box) {
    errorBox_ = std::move(box);
}

void TForm1::setFileChooser(FileChooser chooser) {
    fileChooser_ = std::move(chooser);
}

std::optional<QString> TForm1::chooseFile() {
    return fileChooser_();
}

void TForm1::guard(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        showException(error);
    }
}

void TForm1::showException(const std::exception& error) {
    errorBox_(controls::errorBoxCaption(QCoreApplication::applicationFilePath()),
              controls::errorBoxText(QString::fromUtf8(error.what())));
}

void TForm1::closeEvent(QCloseEvent* event) {
    guard([this] { FormClose(); });
    event->accept();
}

// Made on first use: a file dialog brings a file-system model and a thread.
std::optional<QString> TForm1::runOpenDialog() {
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

void TForm1::FormCreate() {}

void TForm1::FormClose() {}

namespace {

std::string localPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

// A value written into a row is the text's first line; an empty text leaves
// the row without any value.
std::optional<QString> valueFromText(const QString& text) {
    if (text.isEmpty())
        return std::nullopt;
    return text.section(QLatin1Char('\n'), 0, 0);
}

std::optional<std::string> toStd(const std::optional<QString>& value) {
    if (!value)
        return std::nullopt;
    return value->toStdString();
}

// The row's value for the numeric field; a row without one is the list's index error.
QString valueForField(const QTreeWidgetItem* row) {
    const auto value = controls::rowValue(row);
    if (!value)
        throw rows::EStringListError(0);
    return *value;
}

}  // namespace

void TForm1::Button1Click() {
    if (const auto path = chooseFile())
        openFile(*path);
}

void TForm1::openFile(const QString& path) {
    openLocalFile(localPath(path));
}

void TForm1::openLocalFile(const std::string& path) {
    // The whole character is read before anything changes: a failed open leaves
    // the character that was open as it was, edits included.
    const charfile::CharacterImage read = charfile::ReadCharacter(path);

    SpinEdit1->setText(QStringLiteral("0"));
    SpinEdit1->setEnabled(false);
    Button3->setEnabled(false);
    for (QComboBox* choice : {ComboBox2, ComboBox3, ComboBox4}) choice->setEnabled(true);
    CurrentFileName = QFile::decodeName(path.c_str());
    currentLocalPath_ = path;
    image = read;
    picks_ = {};
    showCharacter();
    // Showing the class refills the skill names, which enables "Save All"; an
    // open leaves nothing to save.
    Update1->setEnabled(false);
}

void TForm1::openHandedFile(const QString& path) {
    openHandedLocalFile(localPath(path));
}

void TForm1::openHandedLocalFile(const std::string& path) {
    guard([&] {
        openLocalFile(path);
        PageControl1->setCurrentWidget(TabSheet2);
    });
}

void TForm1::showCharacter() {
    const std::string name = charfile::characterName(image);
    Edit2->setText(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    const auto& header = image.HeaderBlock;
    ComboBox3->setCurrentIndex(
        charfile::difficultyChoiceFromByte(header[charfile::kDifficultyByte]));
    // A status byte the choice has no item for shows nothing, never the last file's flag.
    ComboBox4->setCurrentIndex(
        charfile::profiChoiceFromByte(header[charfile::kStatusByte]).value_or(-1));
    ComboBox2->setCurrentIndex(
        charfile::classChoiceFromByte(header[charfile::kClassByte]).value_or(-1));
    ComboBox2Change();

    const auto attributes = rows::attributeValueTexts(image);
    for (std::size_t i = 0; i < attributes.size(); ++i)
        controls::setRowValue(ListView1->topLevelItem(static_cast<int>(i)),
                              QString::fromStdString(attributes[i]));
    const auto skills = rows::skillValueTexts(image);
    for (std::size_t i = 0; i < skills.size(); ++i)
        controls::setRowValue(ListView2->topLevelItem(static_cast<int>(i)),
                              QString::fromStdString(skills[i]));
}

void TForm1::Button2Click() {
    close();
}

rows::EditedRows TForm1::editedRows() const {
    rows::EditedRows rows;
    for (std::size_t i = 0; i < rows.attributes.size(); ++i)
        rows.attributes[i] =
            toStd(controls::rowValue(ListView1->topLevelItem(static_cast<int>(i))));
    for (std::size_t i = 0; i < rows.skills.size(); ++i) {
        const QTreeWidgetItem* row = ListView2->topLevelItem(static_cast<int>(i));
        rows.skills[i] = toStd(controls::rowValue(row));
        rows.skillCaptions[i] = row->text(0).toStdString();
    }
    auto picked = [](bool wasPicked, const QComboBox* choice) -> std::optional<int> {
        if (!wasPicked || choice->currentIndex() < 0)
            return std::nullopt;
        return choice->currentIndex();
    };
    rows.pickedClass = picked(picks_.classPicked, ComboBox2);
    rows.pickedDifficulty = picked(picks_.difficultyPicked, ComboBox3);
    rows.pickedProfi = picked(picks_.profiPicked, ComboBox4);
    rows.levelSet = picks_.levelSet;
    return rows;
}

void TForm1::Update1Click() {
    if (CurrentFileName.isEmpty())
        return;
    // Every row is converted and checked before the file is touched; a failed
    // save keeps what the next save compares the file with.
    const charfile::CharacterImage edited = rows::applyEditedRows(image, editedRows());
    image = charfile::SaveCharacter(currentLocalPath_, edited);
    Update1->setEnabled(false);
}

void TForm1::ComboBox2Change() {
    const int k = ComboBox2->currentIndex();
    if (k >= 0 && k < static_cast<int>(rows::kClassCount)) {
        for (std::size_t i = 0; i < rows::kSkillRowCount; ++i) {
            const auto entry = static_cast<qsizetype>(rows::skillNameIndex(k, i));
            ListView2->topLevelItem(static_cast<int>(i))
                ->setText(0, StrHolder1->strings().at(entry));
        }
    }
    Update1->setEnabled(true);
}

void TForm1::ListView1Change(QTreeWidgetItem* item) {
    CurrentAttributeRow = item;
    const int row = item ? ListView1->indexOfTopLevelItem(item) : -1;
    SpinEdit1->setMaxValue(row >= 0
                               ? rows::kAttributeRows.at(static_cast<std::size_t>(row)).upperBound
                               : rows::kWideBound);
}

void TForm1::ListView1Click() {
    if (CurrentFileName.isEmpty() || !CurrentAttributeRow)
        return;
    const QString value = valueForField(CurrentAttributeRow);
    SpinEdit1->setText(value);
    if (value == QLatin1String(rows::kNone)) {
        Button3->setEnabled(false);
        SpinEdit1->setEnabled(false);
    } else {
        SpinEdit1->setEnabled(true);
    }
}

void TForm1::SpinEdit1Change() {
    if (SpinEdit1->text() != QLatin1String(rows::kNone))
        Button3->setEnabled(true);
}

void TForm1::Button3Click() {
    if (!CurrentAttributeRow)
        return;
    controls::setRowValue(CurrentAttributeRow, valueFromText(SpinEdit1->text()));
    if (ListView1->indexOfTopLevelItem(CurrentAttributeRow) == rows::kLevelRow)
        picks_.levelSet = true;
    Update1->setEnabled(true);
}

void TForm1::ListView2Change(QTreeWidgetItem* item) {
    CurrentSkillRow = item;
}

void TForm1::ListView2Click() {
    if (CurrentFileName.isEmpty() || !CurrentSkillRow)
        return;
    SpinEdit2->setEnabled(true);
    SpinEdit2->setText(valueForField(CurrentSkillRow));
}

void TForm1::SpinEdit2Change() {
    Button4->setEnabled(true);
}

void TForm1::Button4Click() {
    if (!CurrentSkillRow)
        return;
    controls::setRowValue(CurrentSkillRow, valueFromText(SpinEdit2->text()));
    Update1->setEnabled(true);
}
