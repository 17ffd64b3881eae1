/*
 * Modal question and notice boxes whose text is shown as plain text, so any markup in a caption or
 * message appears as typed.
 */
#include "qt/message_box.h"

#include <QMessageBox>

namespace qtui {

bool askQuestion(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    box.setObjectName(QStringLiteral("QuestionBox"));
    box.setTextFormat(Qt::PlainText);
    // No is both the default and the Escape answer, so Enter or Escape alone never confirms.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

void showNotice(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("NoticeBox"));
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

}  // namespace qtui
