/*
 * Prepares the application before any window exists: a window scale from the desktop font and
 * screen DPI, then the style, font and icon. The scale is set first because useStyle reads it.
 */
#include "qt/application_setup.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <QStyleFactory>

#include "qt/pictures.h"
#include "qt/text_scale.h"
#include "qt/window_font.h"
#include "scaled_style.h"

namespace qtui {

void prepareApplication(QApplication& app) {
    // The font the platform theme brought, before the window's own replaces it.
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen, 96 DPI is assumed.
    setWindowScale(
        desktopTextScale(QGuiApplication::font(), screen ? screen->logicalDotsPerInch() : 96.0));
    useStyle(app, QStringLiteral("Windows"));
    app.setFont(windowFont());
    app.setWindowIcon(QIcon(QPixmap::fromImage(programIcon())));
    app.setDesktopFileName(QStringLiteral("org.duskmarrow.CharacterEditor"));
}

bool useStyle(QApplication& app, const QString& name) {
    QStyle* style = QStyleFactory::create(name);
    // An unknown style name leaves the current style in place and reports false.
    if (!style)
        return false;
    // At a scale of 1.0 or below, the style is used unwrapped.
    if (windowScale() > 1.0)
        style = new ScaledStyle(style, windowScale());
    app.setStyle(style);
    return true;
}

}  // namespace qtui
