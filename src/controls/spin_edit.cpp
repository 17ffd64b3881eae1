#include "controls/spin_edit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QWheelEvent>
#include <algorithm>
#include <utility>

#include "controls/spin_button.h"
#include "input_limit.h"
#include "spin_edit_accessible.h"
#include "whole_number.h"

namespace controls {

namespace {

constexpr int buttonWidth = 15;

// The keys the line edit would turn into text; shortcuts and control keys are
// not judged.
bool producesText(const QKeyEvent& key) {
    const QString text = key.text();
    if (text.isEmpty())
        return false;
    const Qt::KeyboardModifiers mods = key.modifiers();
    if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    const QChar first = text.front();
    return first.isPrint() || first.category() == QChar::Other_Format ||
           first.category() == QChar::Other_PrivateUse || first.isHighSurrogate();
}

bool isAllowedText(const QString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'+' || c == u'-'; });
}

// The focus widget has already moved on when the field hears of it; a change of
// window activation or an open popup leaves it empty, unchanged or elsewhere.
bool movesToAnotherControl(const QWidget& from) {
    const QWidget* to = QApplication::focusWidget();
    return to && to != &from && to->window() == from.window();
}

}  // namespace

SpinEdit::SpinEdit(QWidget* parent)
    : QWidget(parent),
      edit_(new QLineEdit(this)),
      button_(new SpinButton(this)),
      limit_(new InputLimit(edit_)),
      shownText_(QStringLiteral("0")),
      beep_([] { QApplication::beep(); }) {
    installSpinEditAccessibility();
    limit_->setTextBefore(shownText_);
    edit_->setValidator(limit_);
    writeText(shownText_);
    edit_->setTextMargins(0, 0, buttonWidth, 0);
    edit_->installEventFilter(this);
    setFocusPolicy(edit_->focusPolicy());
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
    return limit_->maxLength();
}

void SpinEdit::setMaxLength(int maxLength) {
    limit_->setMaxLength(maxLength);
}

void SpinEdit::setBeep(std::function<void()> beep) {
    beep_ = std::move(beep);
}

void SpinEdit::setRepeatTimer(std::unique_ptr<RepeatTimer> timer) {
    button_->setRepeatTimer(std::move(timer));
}

QLineEdit* SpinEdit::lineEdit() const {
    return edit_;
}

SpinButton* SpinEdit::spinButton() const {
    return button_;
}

bool SpinEdit::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edit_)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress:
            // Filters see keys before the line edit drops them for being disabled.
            return edit_->isEnabled() && filterKey(static_cast<QKeyEvent&>(*event));
        case QEvent::FocusOut:
            if (movesToAnotherControl(*edit_))
                bringIntoRange();
            return false;
        case QEvent::ContextMenu:
            showContextMenu(static_cast<QContextMenuEvent&>(*event).globalPos());
            return true;
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            // A dragged file or link is not text for the field: its URL would land
            // in it. Refused, the drag goes on to the window.
            if (const QMimeData* data = static_cast<QDropEvent&>(*event).mimeData();
                !data || !data->hasUrls())
                return false;
            event->ignore();
            return true;
        default:
            return false;
    }
}

bool SpinEdit::filterKey(QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Up:
            step(1);
            return true;
        case Qt::Key_Down:
            step(-1);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            return true;
        default:
            break;
    }
    if (key.matches(QKeySequence::Undo)) {
        passWhole([this] { edit_->undo(); });
        return true;
    }
    if (key.matches(QKeySequence::Redo)) {
        passWhole([this] { edit_->redo(); });
        return true;
    }
    if (!producesText(key) || isAllowedText(key.text()))
        return false;
    beep_();
    return true;
}

void SpinEdit::showContextMenu(QPoint globalPos) {
    QMenu* menu = edit_->createStandardContextMenu();
    // Undo and redo restore earlier texts, which may be longer than the limit.
    for (QAction* action : menu->actions()) {
        if (disconnect(action, &QAction::triggered, edit_, &QLineEdit::undo))
            connect(action, &QAction::triggered, this,
                    [this] { passWhole([this] { edit_->undo(); }); });
        if (disconnect(action, &QAction::triggered, edit_, &QLineEdit::redo))
            connect(action, &QAction::triggered, this,
                    [this] { passWhole([this] { edit_->redo(); }); });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

void SpinEdit::bringIntoRange() {
    if (const auto value = readWholeNumber(edit_->text())) {
        if (intoRange(*value, maxValue_) != *value)
            writeText(QString::number(intoRange(*value, maxValue_)));
    }
}

void SpinEdit::step(int delta) {
    if (!isEnabled())
        return;
    const long long value = readWholeNumber(edit_->text()).value_or(0) + delta;
    writeText(QString::number(intoRange(value, maxValue_)));
}

void SpinEdit::writeText(const QString& text) {
    if (text != edit_->text())
        passWhole([this, &text] { edit_->setText(text); });
}

void SpinEdit::passWhole(const std::function<void()>& edit) {
    const bool was = limit_->passing();
    limit_->setPassing(true);
    const auto restore = qScopeGuard([this, was] { limit_->setPassing(was); });
    edit();
}

void SpinEdit::noteTextChanged(const QString& text) {
    // A disabled field shows the program's text alone. The line edit's own
    // accessible interface writes without asking, so such a write is taken back
    // at once, before the program hears of it.
    if (!isEnabled() && !limit_->passing()) {
        passWhole([this] { edit_->setText(shownText_); });
        return;
    }
    limit_->setTextBefore(text);
    if (text == shownText_)
        return;
    shownText_ = text;
    emit changed();
}

void SpinEdit::resizeEvent(QResizeEvent*) {
    edit_->setGeometry(rect());
    button_->setGeometry(width() - buttonWidth - 2, 2, buttonWidth, height() - 4);
}

void SpinEdit::wheelEvent(QWheelEvent* event) {
    // Swallowed, so the wheel neither steps the field nor reaches the page behind it.
    event->accept();
}

}  // namespace controls
