/*
 * Applies the application-wide look: a fixed widget style, the window font, the program icon built
 * from an image, and a desktop file name.
 */
#include "editor/application_setup.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "editor/pictures.h"
#include "editor/window_font.h"

namespace editor {

void prepareApplication(QApplication& app) {
    app.setStyle(QStringLiteral("Windows"));
    app.setFont(windowFont());
    app.setWindowIcon(QIcon(QPixmap::fromImage(programIcon())));
    app.setDesktopFileName(QStringLiteral("org.duskmarrow.CharacterEditor"));
}

}  // namespace editor
