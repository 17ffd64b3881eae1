/*
 * A hand-drawn two-half spin button. A left press on either half starts a repeater that emits
 * stepped with a delta while the button is held, and the pressed half is drawn shaded. The halves
 * and arrows are measured by editor::spinHalfAt and editor::spinArrowOf; the widget only maps
 * mouse events onto them and paints. Releasing the button, disabling the widget or hiding it all
 * end the repeat.
 */
#include "qt/spin_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <utility>

#include "qt/repeat_timer.h"

namespace qtui {

SpinButton::SpinButton(QWidget* parent)
    : QWidget(parent), repeat_(std::make_unique<QtRepeatTimer>(), [this](int delta) {
          // Steps are dropped while the widget is disabled, even if the repeater fires.
          if (isEnabled())
              emit stepped(delta);
      }) {
    // Takes no focus, so a click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

SpinButton::Half SpinButton::halfAt(QPoint point) const {
    return editor::spinHalfAt(point.x(), point.y(), width(), height());
}

void SpinButton::setRepeatTimer(std::unique_ptr<editor::RepeatTimer> timer) {
    repeat_.setTimer(std::move(timer));
    update();
}

void SpinButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        // Other buttons are ignored so that they pass on to the parent.
        event->ignore();
        return;
    }
    repeat_.press(halfAt(event->position().toPoint()));
    update();
}

void SpinButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    release();
}

void SpinButton::changeEvent(QEvent* event) {
    // Without a release here, a disabled or hidden button would keep repeating with no mouse
    // release to come.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        release();
    QWidget::changeEvent(event);
}

void SpinButton::hideEvent(QHideEvent* event) {
    release();
    QWidget::hideEvent(event);
}

void SpinButton::release() {
    // Repaints only when a half was drawn pressed.
    const bool wasPressed = repeat_.pressed() != Half::None;
    repeat_.release();
    if (wasPressed)
        update();
}

void SpinButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // One pixel in from the right and bottom, so lines drawn on its edges stay inside the widget.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(rect(), palette().button());
    if (repeat_.pressed() != Half::None) {
        const QPoint corner = repeat_.pressed() == Half::Up ? r.topLeft() : r.bottomRight();
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().midlight());
        // The pressed half is the triangle on its side of the diagonal from bottom left to top
        // right.
        painter.drawPolygon(QPolygon({r.bottomLeft(), corner, r.topRight()}));
    }
    painter.setPen(palette().light().color());
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(palette().dark().color());
    painter.drawLine(r.bottomRight(), r.topRight());
    painter.drawLine(r.bottomRight(), r.bottomLeft());
    // The diagonal splits the face into its up and down halves.
    painter.drawLine(r.bottomLeft(), r.topRight());
    drawArrow(painter, Half::Up);
    drawArrow(painter, Half::Down);
}

void SpinButton::drawArrow(QPainter& painter, Half half) const {
    const auto arrow = editor::spinArrowOf(half, width(), height(), repeat_.pressed() == half);
    painter.setPen(isEnabled() ? palette().buttonText().color() : palette().mid().color());
    for (int row = 0; row < arrow.rows; ++row) {
        // Each row reaches one pixel further on both sides, stepping away from the tip in
        // `direction`; e.g. three rows from tip (5, 2) going down cover x 5 at y 2, x 4–6 at y 3
        // and x 3–7 at y 4.
        const int y = arrow.tipY + row * arrow.direction;
        painter.drawLine(arrow.tipX - row, y, arrow.tipX + row, y);
    }
}

}  // namespace qtui
