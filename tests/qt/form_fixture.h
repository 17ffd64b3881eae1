// What the window tests share: a fresh Form1, shown and active, and input as a
// person gives it.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <ostream>

#include "form_test_access.h"
#include "qt/form1.h"
#include "qt/report_list.h"

using TForm1 = qtui::Form1Window;

// The window's state and the halves of its handlers, for the tests that look
// inside, in the Qt window's terms.
struct FormAccess {
    using Behaviour = editor::TForm1TestAccess;

    static charfile::CharacterImage& image(TForm1& form) {
        return Behaviour::image(form.behaviour());
    }
    static QString currentFileName(const TForm1& form) {
        return QFile::decodeName(Behaviour::currentFileName(form.behaviour()).c_str());
    }
    static QTreeWidgetItem* currentAttributeRow(const TForm1& form) {
        const int row = Behaviour::currentAttributeRow(form.behaviour());
        return row < 0 ? nullptr : form.ListView1->topLevelItem(row);
    }
    static std::optional<QString> chooseFile(TForm1& form) {
        if (const auto path = Behaviour::chooseFile(form.behaviour()))
            return QFile::decodeName(path->c_str());
        return std::nullopt;
    }
    static void guard(TForm1& form, const std::function<void()>& handler) {
        Behaviour::guard(form.behaviour(), handler);
    }
};

class FormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    TForm1 form;
};

// Opens the list, points at the item and presses Return.
inline void pick(QComboBox* choice, int index) {
    choice->showPopup();
    QAbstractItemView* items = choice->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(items->window()));
    // The pointer moves through the X server, and a list that opens under it may
    // miss the first move: point again a pixel further until the item is current.
    const QPoint at = items->visualRect(items->model()->index(index, 0)).center();
    auto pointed = [items, index] { return items->currentIndex().row() == index; };
    for (int nudge = 0; nudge < 4; ++nudge) {
        QTest::mouseMove(items->viewport(), at + QPoint(nudge, 0));
        if (QTest::qWaitFor(pointed, 300))
            break;
    }
    ASSERT_TRUE(pointed());
    QTest::keyClick(items, Qt::Key_Return);
}

inline void clickRow(QTreeWidget* list, int row) {
    QTreeWidgetItem* item = list->topLevelItem(row);
    list->scrollToItem(item);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
}

// Hands the next modal window to `answer`, which must close it; stops watching
// when it goes out of scope.
class ModalWatcher {
  public:
    explicit ModalWatcher(std::function<void(QWidget*)> answer) {
        QObject::connect(&timer_, &QTimer::timeout, [this, answer] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                timer_.stop();
                seen_ = true;
                answer(modal);
            }
        });
        timer_.start(20);
    }

    bool seen() const { return seen_; }

  private:
    QTimer timer_;
    bool seen_ = false;
};

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
