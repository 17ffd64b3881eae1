/*
 * Implements the diagonal spin button. A left press picks a half with `halfAt`, emits one step and
 * starts the timer. The timer's callback steps again and rearms itself at the shorter interval
 * while a half stays pressed. Release, disabling, hiding and swapping the timer all go through
 * `release`, which stops the timer and clears the pressed half. Painting shades the pressed
 * triangle and draws an arrow in each half.
 */
#include "controls/spin_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <utility>

namespace controls {

namespace {

using namespace std::chrono_literals;

constexpr auto firstRepeat = 400ms;
constexpr auto nextRepeat = 100ms;

int deltaOf(SpinButton::Half half) {
    return half == SpinButton::Half::Up ? 1 : -1;
}

}  // namespace

SpinButton::SpinButton(QWidget* parent)
    : QWidget(parent), timer_(std::make_unique<QtRepeatTimer>()) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

SpinButton::Half SpinButton::halfAt(QPoint point) const {
    if (!rect().contains(point))
        return Half::None;
    // Pixel centres on the diagonal itself count as the lower half.
    const double x = point.x() + 0.5;
    const double y = point.y() + 0.5;
    // Up when x/w + y/h < 1, multiplied out to avoid division; for a 15×17 button, pixel (0,0)
    // gives 0.5·17 + 0.5·15 = 16 < 255, so Up.
    return x * height() + y * width() < double(width()) * height() ? Half::Up : Half::Down;
}

void SpinButton::setRepeatTimer(std::unique_ptr<RepeatTimer> timer) {
    // Stops the old timer before it is destroyed, so its pending call cannot fire.
    release();
    timer_ = std::move(timer);
}

void SpinButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A press outside both halves still repaints and leaves `pressed_` at None, starting no
    // repeat.
    pressed_ = halfAt(event->position().toPoint());
    update();
    if (pressed_ == Half::None)
        return;
    emit stepped(deltaOf(pressed_));
    repeat(firstRepeat);
}

void SpinButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    release();
}

void SpinButton::changeEvent(QEvent* event) {
    // Disabling mid-hold ends the repeat; enabling has nothing to restore.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        release();
    QWidget::changeEvent(event);
}

void SpinButton::hideEvent(QHideEvent* event) {
    release();
    QWidget::hideEvent(event);
}

void SpinButton::repeat(std::chrono::milliseconds delay) {
    // The state is checked again when the timer fires, since the press may have ended or the
    // button been disabled in between.
    timer_->start(delay, [this] {
        if (pressed_ == Half::None || !isEnabled())
            return;
        emit stepped(deltaOf(pressed_));
        repeat(nextRepeat);
    });
}

void SpinButton::release() {
    timer_->stop();
    // Repaints only when a half was actually pressed.
    if (std::exchange(pressed_, Half::None) != Half::None)
        update();
}

void SpinButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Shrunk by one so the right and bottom edge lines fall inside the widget.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(rect(), palette().button());
    if (pressed_ != Half::None) {
        const QPoint corner = pressed_ == Half::Up ? r.topLeft() : r.bottomRight();
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().midlight());
        // Fills the triangle between the diagonal and the pressed half's outer corner.
        painter.drawPolygon(QPolygon({r.bottomLeft(), corner, r.topRight()}));
    }
    // Light top and left edges with dark bottom and right edges give a raised look; the diagonal
    // is drawn dark as well.
    painter.setPen(palette().light().color());
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(palette().dark().color());
    painter.drawLine(r.bottomRight(), r.topRight());
    painter.drawLine(r.bottomRight(), r.bottomLeft());
    painter.drawLine(r.bottomLeft(), r.topRight());
    drawArrow(painter, Half::Up);
    drawArrow(painter, Half::Down);
}

void SpinButton::drawArrow(QPainter& painter, Half half) const {
    const int w = width();
    const int h = height();
    // Centred on its triangle's centroid, drawn row by row to stay crisp.
    const bool up = half == Half::Up;
    // Tips sit a third of the way in from the up half's top left and the down half's bottom right;
    // a pressed half shifts its arrow one pixel down and right.
    QPoint tip = up ? QPoint(w / 3, h / 3 - 1) : QPoint(w - 1 - w / 3, h - h / 3 + 1);
    if (pressed_ == half)
        tip += QPoint(1, 1);
    painter.setPen(isEnabled() ? palette().buttonText().color() : palette().mid().color());
    // Rows are 1, 3 and 5 pixels wide; the up arrow widens downward and the down arrow upward.
    for (int row = 0; row < 3; ++row) {
        const int y = tip.y() + (up ? row : -row);
        painter.drawLine(tip.x() - row, y, tip.x() + row, y);
    }
}

}  // namespace controls
