// The behaviour tables against the real Qt window, with the input a person
// gives it (Qt Test in an X server).
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidgetItem>
#include <stdexcept>
#include <utility>

#include "drop_fixture.h"
#include "form_driver.h"
#include "form_fixture.h"
#include "qt/form1.h"
#include "qt/report_list.h"
#include "qt/spin_edit.h"
#include "spin_edit_test_access.h"

namespace tables {

namespace {

// Drives the real Form1Window for the behaviour tables through Qt Test mouse and key events. It
// records the error boxes, answers the file dialog from a stored path and counts the beeps of both
// numeric fields.
class QtDriver final : public FormDriver {
  public:
    // The hooks are installed before the window is shown; the constructor then waits until the
    // window is active, because the key clicks that follow go to it, and throws if it never
    // becomes active.
    QtDriver() {
        form_.setErrorBox([this](const QString& caption, const QString& text) {
            errors_.push_back({caption.toStdString(), text.toStdString()});
        });
        form_.setFileChooser([this]() -> std::optional<QString> {
            // With no answer stored the chooser returns nullopt; the stored answer is not cleared
            // here, so every later dialog gets the same path until answerFileDialog replaces it.
            if (!answer_)
                return std::nullopt;
            return QFile::decodeName(answer_->c_str());
        });
        // Both numeric fields feed the one counter, so beeps() reports the total of the two.
        for (qtui::SpinEdit* field : {form_.SpinEdit1, form_.SpinEdit2})
            qtui::SpinEditTestAccess::setBeep(*field, [this] { ++beeps_; });
        form_.show();
        form_.activateWindow();
        if (!QTest::qWaitForWindowActive(&form_))
            throw std::runtime_error("Form1 did not become active");
    }

    void answerFileDialog(std::optional<std::string> path) override { answer_ = std::move(path); }
    // Hands back the errors gathered so far and leaves the list empty, so each call reports only
    // those shown since the previous one.
    std::vector<ShownError> takeErrors() override { return std::exchange(errors_, {}); }

    void click(Control control) override {
        QPushButton* button = buttonOf(form_, control);
        // The tab page holding the button is brought forward first, so the click lands on a
        // visible widget.
        showPageOf(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void clickRow(List list, int row) override {
        qtui::ReportList* view = listOf(form_, list);
        showPageOf(view);
        ::clickRow(view, row);
    }

    void arrowTo(List list, int row) override {
        qtui::ReportList* view = listOf(form_, list);
        showPageOf(view);
        // Home makes row 0 current and each Down moves one row, so row 3 is Home followed by three
        // Downs and row 0 is Home alone.
        view->setFocus(Qt::TabFocusReason);
        QTest::keyClick(view, Qt::Key_Home);
        for (int i = 0; i < row; ++i) QTest::keyClick(view, Qt::Key_Down);
    }

    void pressSpace(List list) override {
        qtui::ReportList* view = listOf(form_, list);
        showPageOf(view);
        view->setFocus(Qt::TabFocusReason);
        QTest::keyClick(view, Qt::Key_Space);
    }

    // A disabled field takes no keys, so nothing is typed; otherwise Ctrl+A and Backspace clear
    // the text, and each char of `keys` is then sent as its own key click, so an empty string
    // leaves the field empty.
    void type(Control control, const std::string& keys) override {
        QLineEdit* edit = focusField(control);
        if (!edit)
            return;
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        for (const char key : keys) QTest::keyClick(edit, key);
    }

    // Ctrl+A first, so the pasted clipboard text replaces the whole field rather than being
    // inserted.
    void paste(Control control, const std::string& text) override {
        QLineEdit* edit = focusField(control);
        if (!edit)
            return;
        QApplication::clipboard()->setText(QString::fromStdString(text));
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }

    // Sets the text directly, with no focus, click or key event and whatever the page or enabled
    // state of the field.
    void putText(Control control, const std::string& text) override {
        fieldOf(form_, control)->setText(QString::fromStdString(text));
    }

    // Only the sign of `delta` counts: 5 sends one Up and -5 one Down; zero also sends Down.
    void stepKey(Control control, int delta) override {
        if (QLineEdit* edit = focusField(control))
            QTest::keyClick(edit, delta > 0 ? Qt::Key_Up : Qt::Key_Down);
    }

    void pick(Control control, int index) override {
        QComboBox* choice = choiceOf(form_, control);
        showPageOf(choice);
        // A disabled choice is left as it is, as a person could not change it.
        if (choice->isEnabled())
            ::pick(choice, index);
    }

    // Dropped on the name, then the queued open run.
    void handOver(const std::vector<std::string>& paths) override {
        // Each path becomes a local file URL, converted from the local file name encoding as the
        // file chooser does.
        QList<QUrl> urls;
        for (const std::string& path : paths)
            urls.append(QUrl::fromLocalFile(QFile::decodeName(path.c_str())));
        QMimeData data;
        setUrls(data, urls);
        if (!dropOn(form_.Edit2, data).dropped)
            throw std::runtime_error("the window took no drop");
        // Events are processed once here, so the work the drop queued has run before the table
        // goes on.
        QCoreApplication::processEvents();
    }

    bool enabled(Control control) override { return widgetOf(control)->isEnabled(); }

    // Edit2 is not a numeric field, so it is read directly; every other control is looked up as
    // one.
    std::string text(Control control) override {
        if (control == Control::Edit2)
            return form_.Edit2->text().toStdString();
        return fieldOf(form_, control)->text().toStdString();
    }

    long long maxValue(Control control) override { return fieldOf(form_, control)->maxValue(); }
    int itemIndex(Control control) override { return choiceOf(form_, control)->currentIndex(); }

    std::string caption(List list, int row) override {
        return listOf(form_, list)->topLevelItem(row)->text(0).toStdString();
    }

    // A row without a value gives nullopt, distinct from a row whose value is an empty string.
    std::optional<std::string> value(List list, int row) override {
        const auto value = qtui::rowValue(listOf(form_, list)->topLevelItem(row));
        if (!value)
            return std::nullopt;
        return value->toStdString();
    }

    int beeps() override { return beeps_; }
    editor::TForm1& behaviour() override { return form_.behaviour(); }

    // Used by qtFormOf to reach the concrete window.
    qtui::Form1Window& form() { return form_; }

  private:
    // Shows the pages that hold `control` by clicking their tabs, as a person would.
    void showPageOf(QWidget* control) {
        // For each of the two tab widgets, every non-current page that contains the control has
        // its tab clicked at the centre of the tab's rectangle.
        for (QTabWidget* pages : {form_.PageControl1, form_.PageControl2}) {
            for (int i = 0; i < pages->count(); ++i) {
                if (pages->currentIndex() == i || !pages->widget(i)->isAncestorOf(control))
                    continue;
                QTabBar* tabs = pages->tabBar();
                QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(i).center());
            }
        }
    }

    // Clicks into the field's text; nullptr when it takes no focus.
    QLineEdit* focusField(Control control) {
        qtui::SpinEdit* field = fieldOf(form_, control);
        showPageOf(field);
        if (!field->isEnabled())
            return nullptr;
        QLineEdit* edit = field->lineEdit();
        // Clicks 4 pixels from the left edge, halfway down, so the click lands inside the text
        // area of the field.
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
        return edit;
    }

    // Any control not listed here is taken to be a button.
    QWidget* widgetOf(Control control) {
        switch (control) {
            case Control::Edit2:
                return form_.Edit2;
            case Control::ComboBox2:
            case Control::ComboBox3:
            case Control::ComboBox4:
                return choiceOf(form_, control);
            case Control::SpinEdit1:
            case Control::SpinEdit2:
                return fieldOf(form_, control);
            default:
                return buttonOf(form_, control);
        }
    }

    qtui::Form1Window form_;
    // The path the next file dialog returns; empty means the dialog gives nullopt.
    std::optional<std::string> answer_;
    std::vector<ShownError> errors_;
    // Total beeps from both numeric fields since construction.
    int beeps_ = 0;
};

}  // namespace

std::unique_ptr<FormDriver> makeFormDriver() {
    return std::make_unique<QtDriver>();
}

qtui::Form1Window& qtFormOf(FormDriver& driver) {
    // The dynamic_cast on a reference throws std::bad_cast when the driver is not a QtDriver.
    return dynamic_cast<QtDriver&>(driver).form();
}

}  // namespace tables
