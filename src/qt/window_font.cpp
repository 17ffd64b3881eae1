#include "qt/window_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QString>

namespace qtui {
namespace {

constexpr int kPointSize = 8;

bool rendersAsAsked(const QFont& font) {
    const QFontInfo info(font);
    return info.family() == font.family() && info.pointSize() == kPointSize;
}

}  // namespace

QFont windowFont() {
    static const bool bitmapFontLoaded = QFontDatabase::addApplicationFont(QStringLiteral(
                                             "/usr/share/wine/fonts/ms_sans_serif.ttf")) >= 0;
    const QFont bitmapFont(QStringLiteral("MS Sans Serif"), kPointSize);
    if (bitmapFontLoaded && rendersAsAsked(bitmapFont))
        return bitmapFont;
    // Plain Liberation Sans is too wide for "Difficult:" and the bold title.
    const QFont narrowFont(QStringLiteral("Liberation Sans Narrow"), kPointSize);
    if (rendersAsAsked(narrowFont))
        return narrowFont;
    return QFont(QStringLiteral("Liberation Sans"), kPointSize);
}

}  // namespace qtui
