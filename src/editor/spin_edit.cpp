/*
 * Combines a QLineEdit that fills the whole widget with a SpinButton laid over its right end.
 * Button steps go through step(), which clamps the value into 0..maxValue_ and writes it back
 * through writeText. The edit's textChanged signal reaches noteTextChanged, which emits changed()
 * only when the text differs from shownText_.
 */
#include "spin_edit.h"

#include <QApplication>
#include <QLineEdit>
#include <utility>

#include "spin_button.h"

namespace editor {

namespace {

constexpr int buttonWidth = 15;

}  // namespace

SpinEdit::SpinEdit(QWidget* parent)
    : QWidget(parent),
      edit_(new QLineEdit(this)),
      button_(new SpinButton(this)),
      shownText_(QStringLiteral("0")),
      beep_([] { QApplication::beep(); }) {
    // The initial text equals shownText_ and is set before the connection is made, so construction
    // emits no changed().
    edit_->setText(shownText_);
    // The right margin keeps typed text from running under the button.
    edit_->setTextMargins(0, 0, buttonWidth, 0);
    setFocusPolicy(edit_->focusPolicy());
    // Focus given to the widget goes on to the line edit.
    setFocusProxy(edit_);
    connect(edit_, &QLineEdit::textChanged, this, &SpinEdit::noteTextChanged);
    connect(button_, &SpinButton::stepped, this, &SpinEdit::step);
    resize(90, 21);
}

QString SpinEdit::text() const {
    return edit_->text();
}

void SpinEdit::setText(const QString& text) {
    writeText(text);
}

int SpinEdit::maxValue() const {
    return maxValue_;
}

void SpinEdit::setMaxValue(int maxValue) {
    maxValue_ = maxValue;
}

int SpinEdit::maxLength() const {
    return maxLength_;
}

void SpinEdit::setMaxLength(int maxLength) {
    maxLength_ = maxLength;
}

void SpinEdit::setBeep(std::function<void()> beep) {
    beep_ = std::move(beep);
}

QLineEdit* SpinEdit::lineEdit() const {
    return edit_;
}

SpinButton* SpinEdit::spinButton() const {
    return button_;
}

void SpinEdit::resizeEvent(QResizeEvent*) {
    edit_->setGeometry(rect());
    // A 2-pixel inset on the top, right and bottom; at the default 90 x 21 the button sits at x
    // 73, y 2 and is 15 x 17.
    button_->setGeometry(width() - buttonWidth - 2, 2, buttonWidth, height() - 4);
}

void SpinEdit::step(int delta) {
    bool ok = false;
    // toLongLong returns 0 for unreadable or overflowing text, so such text steps from 0.
    const long long value = edit_->text().toLongLong(&ok) + delta;
    const long long inRange = value < 0 ? 0 : value > maxValue_ ? maxValue_ : value;
    writeText(QString::number(inRange));
}

void SpinEdit::writeText(const QString& text) {
    // Skipping equal text avoids a textChanged signal and any change to the cursor.
    if (text != edit_->text())
        edit_->setText(text);
}

void SpinEdit::noteTextChanged(const QString& text) {
    if (text == shownText_)
        return;
    // shownText_ holds the last text that raised changed().
    shownText_ = text;
    emit changed();
}

}  // namespace editor
