// A player's session with Form1: character files in a temporary folder, the
// open dialog answered with the next path, the error box recorded, and the
// numeric fields typed into.
#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTabWidget>
#include <QTreeWidgetItem>
#include <optional>
#include <string>
#include <vector>

#include "character_file_builder.h"
#include "form_fixture.h"
#include "qt/report_list.h"
#include "qt/spin_edit.h"
#include "temp_dir.h"

// Runs a player's session on the window of FormTest: files go to the temporary folder `dir`, the
// file chooser returns `nextFile`, and the error box only appends its message to `shown`.
class SessionTest : public FormTest {
  protected:
    void SetUp() override {
        FormTest::SetUp();
        // The caption is dropped, so tests compare only the messages, in the order they were
        // shown.
        form.setErrorBox([this](const QString&, const QString& message) { shown.append(message); });
        form.setFileChooser([this] { return nextFile; });
        // TabSheet2 is brought forward so the lists on it can be clicked.
        form.PageControl1->setCurrentWidget(form.TabSheet2);
    }

    std::string write(const testsupport::CharacterFileBuilder& builder,
                      const std::string& name = "hero.chr") const {
        // The builder writes the file into the temporary folder, and the path it returns is the
        // one open() takes.
        return builder.writeTo(dir.file(name));
    }

    void open(const std::string& path) {
        nextFile = QString::fromStdString(path);
        // Button1 asks the chooser, which returns the path just stored; it stays stored for any
        // later dialog.
        QTest::mouseClick(form.Button1, Qt::LeftButton);
    }

    static void type(qtui::SpinEdit* field, const QString& typed) {
        QLineEdit* edit = field->lineEdit();
        // Click, then Ctrl+A selects the whole text, so an empty string clears it with Backspace
        // and any other text replaces it key by key.
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        if (typed.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
        else
            QTest::keyClicks(edit, typed);
    }

    // nullopt means the row holds no value, which differs from an empty string.
    std::optional<QString> attribute(int row) const {
        return qtui::rowValue(form.ListView1->topLevelItem(row));
    }
    std::optional<QString> skill(int row) const {
        return qtui::rowValue(form.ListView2->topLevelItem(row));
    }

    // Everything an open or an edit may change, one line per item, so that a
    // difference names what changed.
    std::vector<std::string> windowState() const {
        std::vector<std::string> lines;
        // Each line reads "what = value", so a failing comparison shows which item differs.
        auto add = [&lines](const char* what, const QString& value) {
            lines.push_back(std::string(what) + " = " + value.toStdString());
        };
        auto enabled = [](const QWidget* control) {
            return control->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled");
        };
        add("CurrentFileName", FormAccess::currentFileName(form));
        add("Edit2", form.Edit2->text());
        for (const QComboBox* choice : {form.ComboBox2, form.ComboBox3, form.ComboBox4})
            add("choice", QString::number(choice->currentIndex()) + " " + enabled(choice));
        add("SpinEdit1", form.SpinEdit1->text() + " " + enabled(form.SpinEdit1) + " max " +
                             QString::number(form.SpinEdit1->maxValue()));
        add("SpinEdit2", form.SpinEdit2->text() + " " + enabled(form.SpinEdit2));
        for (const QWidget* button : {form.Button3, form.Button4, form.Update1})
            add(button->objectName().toUtf8().constData(), enabled(button));
        for (const qtui::ReportList* list : {form.ListView1, form.ListView2}) {
            for (int row = 0; row < list->topLevelItemCount(); ++row) {
                const QTreeWidgetItem* item = list->topLevelItem(row);
                // A row without a value prints as "<no value>", so it stays apart from a row whose
                // value is empty.
                add("row", item->text(0) + ": " +
                               qtui::rowValue(item).value_or(QStringLiteral("<no value>")));
            }
        }
        return lines;
    }

    testsupport::TempDir dir;
    QStringList shown;
    // The path the next file dialog returns; open() sets it.
    std::optional<QString> nextFile;
};
