#include "spin_button.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

namespace editor {

SpinButton::SpinButton(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

SpinButton::Half SpinButton::halfAt(QPoint point) const {
    if (!rect().contains(point))
        return Half::None;
    // Pixel centres on the diagonal itself count as the lower half.
    const double x = point.x() + 0.5;
    const double y = point.y() + 0.5;
    return x * height() + y * width() < double(width()) * height() ? Half::Up : Half::Down;
}

void SpinButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = halfAt(event->position().toPoint());
    update();
    if (pressed_ != Half::None)
        emit stepped(pressed_ == Half::Up ? 1 : -1);
}

void SpinButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = Half::None;
    update();
}

void SpinButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& pal = palette();
    const QRect r = rect().adjusted(0, 0, -1, -1);
    painter.fillRect(rect(), pal.button());
    painter.setPen(pal.dark().color());
    painter.drawRect(r);
    painter.drawLine(r.bottomLeft(), r.topRight());

    const int w = width();
    const int h = height();
    const QColor arrow = isEnabled() ? pal.buttonText().color() : pal.mid().color();
    painter.setPen(Qt::NoPen);
    painter.setBrush(arrow);
    // Each arrow sits at the centroid of its triangle.
    const QPoint up(w / 3, h / 3);
    const QPoint down(w - w / 3 - 1, h - h / 3 - 1);
    painter.drawPolygon(QPolygon({up + QPoint(-2, 1), up + QPoint(2, 1), up + QPoint(0, -1)}));
    painter.drawPolygon(
        QPolygon({down + QPoint(-2, -1), down + QPoint(2, -1), down + QPoint(0, 1)}));
}

}  // namespace editor
