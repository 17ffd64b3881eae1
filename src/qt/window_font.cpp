#include "qt/window_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <cmath>

#include "qt/text_scale.h"

namespace qtui {
namespace {

constexpr double kPointSize = 8.0;

bool rendersAsAsked(const QFont& font) {
    const QFontInfo info(font);
    return info.family() == font.family() &&
           std::lround(info.pointSizeF()) == std::lround(font.pointSizeF());
}

QFont sized(const QString& family, double points) {
    QFont font(family);
    font.setPointSizeF(points);
    return font;
}

// 8 points at 96 DPI, in the pixels of the screen's DPI, at the window's scale.
double windowPoints() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
    return kPointSize * windowScale() * 96.0 / dpi;
}

}  // namespace

QFont windowFont() {
    static const bool bitmapFontLoaded = QFontDatabase::addApplicationFont(QStringLiteral(
                                             "/usr/share/wine/fonts/ms_sans_serif.ttf")) >= 0;
    const double points = windowPoints();
    const QFont bitmapFont = sized(QStringLiteral("MS Sans Serif"), points);
    if (bitmapFontLoaded && rendersAsAsked(bitmapFont))
        return bitmapFont;
    // Plain Liberation Sans is too wide for "Difficult:" and the bold title.
    const QFont narrowFont = sized(QStringLiteral("Liberation Sans Narrow"), points);
    if (rendersAsAsked(narrowFont))
        return narrowFont;
    return sized(QStringLiteral("Liberation Sans"), points);
}

}  // namespace qtui
