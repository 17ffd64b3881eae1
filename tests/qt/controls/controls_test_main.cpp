#include <QApplication>

#include "window_test_main.h"

int main(int argc, char** argv) {
    // The classic style the program's controls are drawn in.
    return testsupport::runWindowTests(
        argc, argv, [](QApplication& app) { app.setStyle(QStringLiteral("Windows")); });
}
