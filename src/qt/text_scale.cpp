/*
 * Turns the desktop font and logical DPI into a window scale, keeps that scale in one file-wide
 * value clamped to at least 1, and rounds pixel lengths by it. scaled() uses whatever
 * setWindowScale last stored, or 1 before any call.
 */
#include "qt/text_scale.h"

#include <QFont>
#include <QFontInfo>
#include <QString>
#include <algorithm>
#include <cmath>

namespace qtui {

namespace {

constexpr double kWindowPoints = 8.0;
constexpr double kLayoutDpi = 96.0;

double scale_ = 1.0;

// Qt's generic platform theme offers "Sans Serif" at 9 points when nothing
// tells it the desktop's font.
bool isToolkitStandIn(const QFont& font) {
    return font.family() == QStringLiteral("Sans Serif") && font.pointSizeF() == 9.0;
}

double pointsOf(const QFont& font, double logicalDpi) {
    if (font.pointSizeF() > 0)
        return font.pointSizeF();
    return font.pixelSize() * 72.0 / logicalDpi;
}

}  // namespace

double desktopTextScale(const QFont& desktopFont, double logicalDpi) {
    const double points =
        isToolkitStandIn(desktopFont) ? kWindowPoints : pointsOf(desktopFont, logicalDpi);
    const double fontScale = std::max(1.0, points / kWindowPoints);
    // A 12-point desktop font at 120 DPI gives 12 / 8 = 1.5, then 1.5 × 120 / 96 = 1.875. A
    // 6-point font at 96 DPI gives 1.
    return std::max(1.0, fontScale * logicalDpi / kLayoutDpi);
}

double windowScale() {
    return scale_;
}

void setWindowScale(double scale) {
    scale_ = std::max(1.0, scale);
}

int scaled(int pixels) {
    return static_cast<int>(std::lround(pixels * scale_));
}

}  // namespace qtui
