/*
 * Draws the program's pictures in code: a dusk landscape with stars, a crescent moon, two ridges
 * of hills and a tower, and a 32-pixel icon of moon, stars and hill inside a disc. Both are
 * painted antialiased in full colour and then reduced to 8-bit indexed images. The icon is mapped
 * pixel by pixel onto the sixteen VGA colours plus one transparent entry, while the landscape is
 * left to Qt's own conversion.
 */
#include "qt/pictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <array>
#include <climits>

namespace qtui {
namespace {

constexpr std::array<QRgb, 16> kVgaColours = {
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff,
};
// The index just past the sixteen colours, where toVgaColours puts the fully transparent entry.
constexpr int kTransparentIndex = kVgaColours.size();

// The full disc less a slightly smaller disc moved by `bite`, which leaves a crescent lit on the
// side away from the bite; e.g. bite (5, -4) moves the shadow right and up, so the lit edge is on
// the left and below.
QPainterPath crescent(QPointF centre, qreal radius, QPointF bite) {
    QPainterPath moon;
    moon.addEllipse(centre, radius, radius);
    QPainterPath shadow;
    shadow.addEllipse(centre + bite, radius * 0.9, radius * 0.9);
    return moon.subtracted(shadow);
}

void drawDuskSky(QPainter& painter, const QRect& area) {
    // The gradient runs from the top down to y 72; below that it keeps its last colour.
    QLinearGradient sky(area.topLeft(), QPoint(area.left(), 72));
    sky.setColorAt(0.0, QColor(0x1b, 0x10, 0x35));
    sky.setColorAt(0.55, QColor(0x5a, 0x2a, 0x6e));
    sky.setColorAt(1.0, QColor(0xe0, 0x7a, 0x3c));
    painter.fillRect(area, sky);
    painter.setPen(QColor(0xf4, 0xee, 0xff));
    for (const QPoint star : {QPoint(12, 9), QPoint(31, 20), QPoint(54, 7), QPoint(67, 28),
                              QPoint(109, 11), QPoint(20, 34), QPoint(44, 25)})
        painter.drawPoint(star);
    painter.fillPath(crescent(QPointF(90, 24), 11, QPointF(5, -4)), QColor(0xf2, 0xe6, 0xc0));
}

// A ridge from the left edge to the right one, filled down to the bottom.
QPainterPath ridge(QPointF left, QPointF bend1, QPointF middle, QPointF bend2, QPointF right) {
    QPainterPath path(left);
    path.quadTo(bend1, middle);
    path.quadTo(bend2, right);
    // Closes the path along the bottom corners of the 120 by 100 picture, so the fill reaches its
    // lower edge.
    path.lineTo(120, 100);
    path.lineTo(0, 100);
    return path;
}

void drawHills(QPainter& painter) {
    // The far, lighter ridge first, then the darker near one painted over it.
    painter.fillPath(ridge({0, 74}, {25, 52}, {52, 68}, {80, 50}, {120, 64}),
                     QColor(0x3a, 0x20, 0x48));
    painter.fillPath(ridge({0, 88}, {40, 70}, {78, 84}, {100, 90}, {120, 82}),
                     QColor(0x14, 0x0b, 0x1c));
}

void drawTower(QPainter& painter) {
    const QColor shadow(0x14, 0x0b, 0x1c);
    // The tower's body with three merlons on top in the near ridge's colour, then a lit window.
    painter.fillRect(QRect(34, 58, 9, 22), shadow);
    for (int merlon = 0; merlon < 3; ++merlon)
        painter.fillRect(QRect(33 + merlon * 4, 55, 3, 4), shadow);
    painter.fillRect(QRect(37, 64, 2, 3), QColor(0xff, 0xcc, 0x55));
}

int nearestVgaIndex(QRgb pixel) {
    // Pixels less than half opaque become the transparent entry.
    if (qAlpha(pixel) < 128)
        return kTransparentIndex;
    int best = 0;
    int bestDistance = INT_MAX;
    // Picks the nearest colour by squared RGB distance; only a strictly smaller distance replaces
    // the best, so on a tie the earlier entry wins. E.g. (200, 200, 200) is 3·8² = 192 from silver
    // and 3·55² = 9075 from white, so it becomes silver, index 7.
    for (int i = 0; i < static_cast<int>(kVgaColours.size()); ++i) {
        const int dr = qRed(pixel) - qRed(kVgaColours[i]);
        const int dg = qGreen(pixel) - qGreen(kVgaColours[i]);
        const int db = qBlue(pixel) - qBlue(kVgaColours[i]);
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

QImage toVgaColours(const QImage& drawn) {
    QImage indexed(drawn.size(), QImage::Format_Indexed8);
    QList<QRgb> table(kVgaColours.begin(), kVgaColours.end());
    table.append(qRgba(0, 0, 0, 0));
    indexed.setColorTable(table);
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x)
            indexed.setPixel(x, y, nearestVgaIndex(drawn.pixel(x, y)));
    }
    return indexed;
}

}  // namespace

QImage generalPicture() {
    // RGB32 has no alpha, so the sky fills every pixel before the rest is drawn.
    QImage drawn(120, 100, QImage::Format_RGB32);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    drawDuskSky(painter, drawn.rect());
    drawHills(painter);
    drawTower(painter);
    painter.end();
    // Qt's own conversion chooses this image's colour table; unlike the icon, it is not held to
    // the VGA colours.
    return drawn.convertToFormat(QImage::Format_Indexed8);
}

QImage programIcon() {
    QImage drawn(32, 32, QImage::Format_ARGB32);
    // Starts transparent so the corners outside the disc map to the transparent entry.
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setPen(QColor(kVgaColours[0]));
    painter.setBrush(QColor(kVgaColours[4]));
    painter.drawEllipse(QRect(1, 1, 29, 29));
    painter.fillPath(crescent(QPointF(18, 12), 7, QPointF(-3.5, -2.5)), QColor(kVgaColours[11]));
    painter.setPen(QColor(kVgaColours[15]));
    for (const QPoint star : {QPoint(8, 10), QPoint(11, 6), QPoint(24, 19)})
        painter.drawPoint(star);
    QPainterPath hill(QPointF(3, 22));
    hill.quadTo(12, 15, 20, 21);
    hill.quadTo(25, 18, 29, 21);
    hill.lineTo(29, 31);
    hill.lineTo(3, 31);
    QPainterPath disc;
    disc.addEllipse(QRectF(2, 2, 28, 28));
    // The hill is clipped to the disc so it stays inside the round outline.
    painter.fillPath(hill.intersected(disc), QColor(kVgaColours[5]));
    painter.end();
    return toVgaColours(drawn);
}

}  // namespace qtui
