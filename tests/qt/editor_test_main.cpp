#include <QApplication>

#include "qt/application_setup.h"
#include "window_test_main.h"

int main(int argc, char** argv) {
    // The open dialog's tests drive Qt's own dialog: a desktop's theme, taken from
    // the environment, would put its own file chooser in its place.
    qunsetenv("QT_QPA_PLATFORMTHEME");
    QApplication::setDesktopSettingsAware(false);
    return testsupport::runWindowTests(argc, argv, qtui::prepareApplication);
}
