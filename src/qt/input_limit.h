// The maximum length of the numeric field, applied only to what the user
// types or pastes: text written by the program is shown whole, however long.
#pragma once

#include <QString>
#include <QValidator>

namespace qtui {

// Sees every change of a QLineEdit's text, the user's and the program's alike,
// so the owner says which writes are its own.
class InputLimit final : public QValidator {
  public:
    using QValidator::QValidator;

    void setMaxLength(int maxLength) { maxLength_ = maxLength; }
    int maxLength() const { return maxLength_; }
    void setTextBefore(const QString& text) { before_ = text; }
    // While set, changes pass whole: the program's writes, undo and redo.
    void setPassing(bool passing) { passing_ = passing; }
    bool passing() const { return passing_; }

    State validate(QString& input, int& pos) const override;

  private:
    QString before_;
    int maxLength_ = 0;
    bool passing_ = false;
};

}  // namespace qtui
