#include "qt/spin_edit.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QScopeGuard>
#include <QWheelEvent>
#include <utility>

#include "input_limit.h"
#include "qt/spin_button.h"
#include "spin_edit_accessible.h"

namespace qtui {

namespace {

// The button's width and inset in a field of the laid-out height; a taller
// field, as at a larger scale, gets them in proportion.
constexpr int kLaidOutHeight = 21;
constexpr int kButtonWidth = 15;
constexpr int kButtonInset = 2;

int proportional(int length, int height) {
    return (length * height + kLaidOutHeight / 2) / kLaidOutHeight;
}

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
      field_([this](const std::string& text) { showText(text); }, [this] { emit changed(); }),
      beep_([] { QApplication::beep(); }) {
    installSpinEditAccessibility();
    limit_->setTextBefore(QString::fromStdString(field_.text()));
    edit_->setValidator(limit_);
    showText(field_.text());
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
    field_.setText(text.toStdString());
}

long long SpinEdit::maxValue() const {
    return field_.maxValue();
}

void SpinEdit::setMaxValue(long long maxValue) {
    field_.setMaxValue(maxValue);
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

void SpinEdit::setRepeatTimer(std::unique_ptr<editor::RepeatTimer> timer) {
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
                field_.focusLost();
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

static editor::FieldKey fieldKeyOf(const QKeyEvent& key) {
    switch (key.key()) {
        case Qt::Key_Up:
            return editor::FieldKey::Up;
        case Qt::Key_Down:
            return editor::FieldKey::Down;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return editor::FieldKey::Enter;
        case Qt::Key_Escape:
            return editor::FieldKey::Escape;
        default:
            return producesText(key) ? editor::FieldKey::Text : editor::FieldKey::Other;
    }
}

bool SpinEdit::filterKey(QKeyEvent& key) {
    // Undo and redo restore earlier texts, which may be longer than the limit.
    if (key.matches(QKeySequence::Undo)) {
        passWhole([this] { edit_->undo(); });
        return true;
    }
    if (key.matches(QKeySequence::Redo)) {
        passWhole([this] { edit_->redo(); });
        return true;
    }
    switch (editor::fieldKeyAction(fieldKeyOf(key), key.text().toStdString())) {
        case editor::FieldKeyAction::Pass:
            return false;
        case editor::FieldKeyAction::StepUp:
            step(1);
            return true;
        case editor::FieldKeyAction::StepDown:
            step(-1);
            return true;
        case editor::FieldKeyAction::Swallow:
            return true;
        case editor::FieldKeyAction::Refuse:
            beep_();
            return true;
    }
    return false;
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

void SpinEdit::step(int delta) {
    field_.step(delta);
}

void SpinEdit::showText(const std::string& text) {
    const QString shown = QString::fromStdString(text);
    if (shown == edit_->text())
        return;
    const bool was = std::exchange(showing_, true);
    passWhole([this, &shown] { edit_->setText(shown); });
    showing_ = was;
}

void SpinEdit::passWhole(const std::function<void()>& edit) {
    const bool was = limit_->passing();
    limit_->setPassing(true);
    const auto restore = qScopeGuard([this, was] { limit_->setPassing(was); });
    edit();
}

void SpinEdit::noteTextChanged(const QString& text) {
    limit_->setTextBefore(text);
    // The field's own writes are in it already. A disabled field takes back any
    // other write (the line edit's accessible interface writes without asking)
    // before the program hears of it.
    if (!showing_)
        field_.edited(text.toStdString());
    reportValueChange(*this);
}

void SpinEdit::changeEvent(QEvent* event) {
    if (event->type() == QEvent::EnabledChange)
        field_.setEnabled(isEnabled());
    QWidget::changeEvent(event);
}

void SpinEdit::resizeEvent(QResizeEvent*) {
    edit_->setGeometry(rect());
    const int buttonWidth = proportional(kButtonWidth, height());
    const int inset = proportional(kButtonInset, height());
    edit_->setTextMargins(0, 0, buttonWidth, 0);
    button_->setGeometry(width() - buttonWidth - inset, inset, buttonWidth, height() - 2 * inset);
}

void SpinEdit::wheelEvent(QWheelEvent* event) {
    // Swallowed, so the wheel neither steps the field nor reaches the page behind it.
    event->accept();
}

}  // namespace qtui
