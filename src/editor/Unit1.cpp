#include "Unit1.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QPushButton>
#include <QTreeWidgetItem>

#include "error_box.h"
#include "report_list.h"
#include "rows.h"
#include "spin_edit.h"
#include "str_holder.h"

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    errorBox_ = [this](const QString& caption, const QString& message) {
        editor::showErrorBox(this, caption, message);
    };
    fileChooser_ = [this] { return runOpenDialog(); };
    createWindow();
    createGeneralPage();
    createSettingsPage();
    createInfoPage();
    setFocusOrder();
    connectHandlers();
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
    for (QComboBox* choice : {ComboBox2, ComboBox3, ComboBox4})
        connectGuarded(choice, &QComboBox::activated, &TForm1::ComboBox2Change);
    connectGuarded(ListView1, &editor::ReportList::currentRowChanged, &TForm1::ListView1Change);
    connectGuarded(ListView1, &editor::ReportList::listClicked, &TForm1::ListView1Click);
    connectGuarded(SpinEdit1, &editor::SpinEdit::changed, &TForm1::SpinEdit1Change);
    connectGuarded(Button3, &QPushButton::clicked, &TForm1::Button3Click);
    connectGuarded(ListView2, &editor::ReportList::currentRowChanged, &TForm1::ListView2Change);
    connectGuarded(ListView2, &editor::ReportList::listClicked, &TForm1::ListView2Click);
    connectGuarded(SpinEdit2, &editor::SpinEdit::changed, &TForm1::SpinEdit2Change);
    connectGuarded(Button4, &QPushButton::clicked, &TForm1::Button4Click);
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
    errorBox_(editor::errorBoxCaption(QCoreApplication::applicationFilePath()),
              editor::errorBoxText(QString::fromUtf8(error.what())));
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
        // Accepts a name that does not exist; the open then reports it.
        OpenDialog1->setFileMode(QFileDialog::AnyFile);
        OpenDialog1->setOption(QFileDialog::DontUseNativeDialog);
    }
    if (OpenDialog1->exec() != QDialog::Accepted)
        return std::nullopt;
    return OpenDialog1->selectedFiles().value(0);
}

void TForm1::FormCreate() {}

void TForm1::FormClose() {}

void TForm1::Button1Click() {}

void TForm1::Button2Click() {
    close();
}

void TForm1::Update1Click() {}

void TForm1::ComboBox2Change() {
    const int k = ComboBox2->currentIndex();
    if (k >= 0 && k <= 4) {
        for (int i = 0; i < static_cast<int>(editor::kSkillRowCount); ++i)
            ListView2->topLevelItem(i)->setText(0, StrHolder1->strings().at(1 + 31 * k + i));
    }
    Update1->setEnabled(true);
}

void TForm1::ListView1Change(QTreeWidgetItem* item) {
    Q_UNUSED(item);
}

void TForm1::ListView1Click() {}

void TForm1::SpinEdit1Change() {}

void TForm1::Button3Click() {}

void TForm1::ListView2Change(QTreeWidgetItem* item) {
    Q_UNUSED(item);
}

void TForm1::ListView2Click() {}

void TForm1::SpinEdit2Change() {}

void TForm1::Button4Click() {}
