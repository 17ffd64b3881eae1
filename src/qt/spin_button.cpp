#include "qt/spin_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <algorithm>
#include <utility>

#include "qt/repeat_timer.h"

namespace qtui {

SpinButton::SpinButton(QWidget* parent)
    : QWidget(parent), repeat_(std::make_unique<QtRepeatTimer>(), [this](int delta) {
          if (isEnabled())
              emit stepped(delta);
      }) {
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
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        release();
    QWidget::changeEvent(event);
}

void SpinButton::hideEvent(QHideEvent* event) {
    release();
    QWidget::hideEvent(event);
}

void SpinButton::release() {
    const bool wasPressed = repeat_.pressed() != Half::None;
    repeat_.release();
    if (wasPressed)
        update();
}

void SpinButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(rect(), palette().button());
    if (repeat_.pressed() != Half::None) {
        const QPoint corner = repeat_.pressed() == Half::Up ? r.topLeft() : r.bottomRight();
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().midlight());
        painter.drawPolygon(QPolygon({r.bottomLeft(), corner, r.topRight()}));
    }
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
    // Centred on its triangle's centroid, drawn row by row to stay crisp; three
    // rows in a button of the laid-out height (17), more in a taller one.
    const int rows = std::max(3, (h * 3 + 8) / 17);
    const int centroid = 2 * (rows - 1) / 3;
    const bool up = half == Half::Up;
    QPoint tip = up ? QPoint(w / 3, h / 3 - centroid) : QPoint(w - 1 - w / 3, h - h / 3 + centroid);
    if (repeat_.pressed() == half)
        tip += QPoint(1, 1);
    painter.setPen(isEnabled() ? palette().buttonText().color() : palette().mid().color());
    for (int row = 0; row < rows; ++row) {
        const int y = tip.y() + (up ? row : -row);
        painter.drawLine(tip.x() - row, y, tip.x() + row, y);
    }
}

}  // namespace qtui
