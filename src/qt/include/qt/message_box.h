// The message boxes beside the error box: the restore's question and the
// notice that no backup was made yet. Caption and text are the behaviour's.
#pragma once

#include <QString>

class QWidget;

namespace qtui {

// A modal box with the question icon, "Yes" and "No", "No" the default and
// Escape's answer; true for "Yes".
bool askQuestion(QWidget* parent, const QString& caption, const QString& text);

// A modal box with the information icon and one OK button.
void showNotice(QWidget* parent, const QString& caption, const QString& text);

}  // namespace qtui
