// What the window tests share: a fresh Form1, shown and active, and input as a
// person gives it.
#pragma once

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <ostream>

#include "Unit1.h"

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
    const QRect item = items->visualRect(items->model()->index(index, 0));
    QTest::mouseMove(items->viewport(), item.center());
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
