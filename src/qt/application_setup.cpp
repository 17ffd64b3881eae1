#include "qt/application_setup.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "qt/pictures.h"
#include "qt/window_font.h"

namespace qtui {

void prepareApplication(QApplication& app) {
    app.setStyle(QStringLiteral("Windows"));
    app.setFont(windowFont());
    app.setWindowIcon(QIcon(QPixmap::fromImage(programIcon())));
    app.setDesktopFileName(QStringLiteral("org.duskmarrow.CharacterEditor"));
}

}  // namespace qtui
