// The behaviour tables against the real Qt window, with the input a person
// gives it (Qt Test in an X server).
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidgetItem>
#include <stdexcept>
#include <utility>

#include "form_driver.h"
#include "form_fixture.h"
#include "qt/form1.h"
#include "qt/report_list.h"
#include "qt/spin_edit.h"
#include "spin_edit_test_access.h"

namespace tables {

namespace {

class QtDriver final : public FormDriver {
  public:
    QtDriver() {
        form_.setErrorBox([this](const QString& caption, const QString& text) {
            errors_.push_back({caption.toStdString(), text.toStdString()});
        });
        form_.setFileChooser([this]() -> std::optional<QString> {
            if (!answer_)
                return std::nullopt;
            return QFile::decodeName(answer_->c_str());
        });
        for (qtui::SpinEdit* field : {form_.SpinEdit1, form_.SpinEdit2})
            qtui::SpinEditTestAccess::setBeep(*field, [this] { ++beeps_; });
        form_.show();
        form_.activateWindow();
        if (!QTest::qWaitForWindowActive(&form_))
            throw std::runtime_error("Form1 did not become active");
    }

    void answerFileDialog(std::optional<std::string> path) override { answer_ = std::move(path); }
    std::vector<ShownError> takeErrors() override { return std::exchange(errors_, {}); }

    void click(Control control) override {
        QPushButton* button = buttonOf(control);
        showPageOf(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void clickRow(List list, int row) override {
        qtui::ReportList* view = listOf(list);
        showPageOf(view);
        ::clickRow(view, row);
    }

    void type(Control control, const std::string& keys) override {
        QLineEdit* edit = focusField(control);
        if (!edit)
            return;
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Backspace);
        for (const char key : keys) QTest::keyClick(edit, key);
    }

    void stepKey(Control control, int delta) override {
        if (QLineEdit* edit = focusField(control))
            QTest::keyClick(edit, delta > 0 ? Qt::Key_Up : Qt::Key_Down);
    }

    void pick(Control control, int index) override {
        QComboBox* choice = choiceOf(control);
        showPageOf(choice);
        if (choice->isEnabled())
            ::pick(choice, index);
    }

    bool enabled(Control control) override { return widgetOf(control)->isEnabled(); }

    std::string text(Control control) override {
        if (control == Control::Edit2)
            return form_.Edit2->text().toStdString();
        return fieldOf(control)->text().toStdString();
    }

    long long maxValue(Control control) override { return fieldOf(control)->maxValue(); }
    int itemIndex(Control control) override { return choiceOf(control)->currentIndex(); }

    std::string caption(List list, int row) override {
        return listOf(list)->topLevelItem(row)->text(0).toStdString();
    }

    std::optional<std::string> value(List list, int row) override {
        const auto value = qtui::rowValue(listOf(list)->topLevelItem(row));
        if (!value)
            return std::nullopt;
        return value->toStdString();
    }

    int beeps() override { return beeps_; }

  private:
    // Shows the pages that hold `control` by clicking their tabs, as a person would.
    void showPageOf(QWidget* control) {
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
        qtui::SpinEdit* field = fieldOf(control);
        showPageOf(field);
        if (!field->isEnabled())
            return nullptr;
        QLineEdit* edit = field->lineEdit();
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(4, edit->height() / 2));
        return edit;
    }

    QWidget* widgetOf(Control control) {
        switch (control) {
            case Control::Edit2:
                return form_.Edit2;
            case Control::ComboBox2:
            case Control::ComboBox3:
            case Control::ComboBox4:
                return choiceOf(control);
            case Control::SpinEdit1:
            case Control::SpinEdit2:
                return fieldOf(control);
            default:
                return buttonOf(control);
        }
    }

    QPushButton* buttonOf(Control control) {
        switch (control) {
            case Control::Button1:
                return form_.Button1;
            case Control::Button2:
                return form_.Button2;
            case Control::Update1:
                return form_.Update1;
            case Control::Button3:
                return form_.Button3;
            case Control::Button4:
                return form_.Button4;
            default:
                throw std::invalid_argument("not a button");
        }
    }

    QComboBox* choiceOf(Control control) {
        switch (control) {
            case Control::ComboBox2:
                return form_.ComboBox2;
            case Control::ComboBox3:
                return form_.ComboBox3;
            case Control::ComboBox4:
                return form_.ComboBox4;
            default:
                throw std::invalid_argument("not a drop-down list");
        }
    }

    qtui::SpinEdit* fieldOf(Control control) {
        if (control == Control::SpinEdit1)
            return form_.SpinEdit1;
        if (control == Control::SpinEdit2)
            return form_.SpinEdit2;
        throw std::invalid_argument("not a numeric field");
    }

    qtui::ReportList* listOf(List list) {
        return list == List::ListView1 ? form_.ListView1 : form_.ListView2;
    }

    qtui::Form1Window form_;
    std::optional<std::string> answer_;
    std::vector<ShownError> errors_;
    int beeps_ = 0;
};

}  // namespace

std::unique_ptr<FormDriver> makeFormDriver() {
    return std::make_unique<QtDriver>();
}

}  // namespace tables
